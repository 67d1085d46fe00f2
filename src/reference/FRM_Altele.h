#pragma once

#include "reference/logic/LinkEditorRequest.h"

#include <QWidget>
#include <optional>
#include "firmui/FirmWindow.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace tarvix {

class LinkTree;

// The link trees of the code lists, for reading: the agreements with the countries that
// signed them or the operation kinds with their customs regimes, as the request says. The tree is built from the common database at the first activation that
// finds it empty (LinkTreeBuilder); node texts may be retyped in place, on screen only. Each
// node carries its key in Qt::UserRole.
class FRM_Altele : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = LinkEditorRequest;

    explicit FRM_Altele(QWidget* parent = nullptr);

    // The tree to show; it is built at the next activation that finds the tree empty.
    void apply(const Request& request);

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
    std::optional<LinkEditorRequest::Tree> m_shown;
};

} // namespace tarvix
