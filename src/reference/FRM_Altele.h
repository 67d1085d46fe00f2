#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace tarvix {

class LinkTree;

// The link trees of the code lists, for reading: the agreements with the countries that
// signed them (AppState::LinkEditorMode "ACORDURI") or the operation kinds with their customs
// regimes ("FELOP"). The tree is built from the common database at the first activation that
// finds it empty (LinkTreeBuilder); node texts may be retyped in place, on screen only. Each
// node carries its key in Qt::UserRole.
class FRM_Altele : public QWidget {
    Q_OBJECT
public:
    explicit FRM_Altele(QWidget* parent = nullptr);

    static constexpr int KeyRole = Qt::UserRole;

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    void showNodes(const LinkTree& tree);
    void finishBuild();

    QTreeWidget* m_tree = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_read = nullptr;
    bool m_building = false;
    bool m_failed = false;
};

} // namespace tarvix
