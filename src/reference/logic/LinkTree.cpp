#include "LinkTree.h"

namespace tarvix {

LinkTree::AddResult LinkTree::addTop(const QString& key, const QString& text)
{
    return add(QString(), key, text);
}

LinkTree::AddResult LinkTree::addChild(const QString& parentKey, const QString& key, const QString& text)
{
    if (!m_index.contains(parentKey))
        return AddResult::MissingParent;
    return add(parentKey, key, text);
}

LinkTree::AddResult LinkTree::add(const QString& parentKey, const QString& key, const QString& text)
{
    if (m_index.contains(key))
        return AddResult::RepeatedKey;
    m_index.insert(key, int(m_nodes.size()));
    m_nodes.append(LinkTreeNode{key, text, parentKey});
    return AddResult::Added;
}

void LinkTree::clear()
{
    m_nodes.clear();
    m_index.clear();
}

const LinkTreeNode* LinkTree::find(const QString& key) const
{
    const auto it = m_index.constFind(key);
    return it == m_index.constEnd() ? nullptr : &m_nodes.at(*it);
}

QStringList LinkTree::childKeys(const QString& parentKey) const
{
    QStringList keys;
    for (const LinkTreeNode& node : m_nodes)
        if (node.parentKey == parentKey)
            keys << node.key;
    return keys;
}

} // namespace tarvix
