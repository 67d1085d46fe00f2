#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvix {

// One node of a link tree: its unique key, the text shown and the key of its parent (empty for
// a top node).
struct LinkTreeNode {
    QString key;
    QString text;
    QString parentKey;
};

// A two-level tree of code links, kept in the order in which its nodes were added (the order
// in which they are shown under their parent). Keys are unique and compared exactly.
class LinkTree {
public:
    enum class AddResult { Added, MissingParent, RepeatedKey };

    AddResult addTop(const QString& key, const QString& text);
    AddResult addChild(const QString& parentKey, const QString& key, const QString& text);
    void clear();

    bool isEmpty() const { return m_nodes.isEmpty(); }
    int size() const { return int(m_nodes.size()); }
    const QList<LinkTreeNode>& nodes() const { return m_nodes; }
    bool contains(const QString& key) const { return m_index.contains(key); }
    // The node of that key; nullptr when there is none.
    const LinkTreeNode* find(const QString& key) const;
    // Keys of the top nodes (empty parent) or of a node's children, in order.
    QStringList childKeys(const QString& parentKey = QString()) const;

private:
    AddResult add(const QString& parentKey, const QString& key, const QString& text);

    QList<LinkTreeNode> m_nodes;
    QHash<QString, int> m_index;
};

} // namespace tarvix
