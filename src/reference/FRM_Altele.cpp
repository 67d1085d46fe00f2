#include "FRM_Altele.h"

#include "reference/logic/LinkTree.h"
#include "reference/logic/LinkTreeBuilder.h"

#include "widgets/WaitCursor.h"
#include "database/DbError.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ProgramIcon.h"
#include "widgets/ShowError.h"
#include "widgets/VbColor.h"

#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace tarvix {

FRM_Altele::FRM_Altele(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FRM_Altele"));
    resize(ui::twips(11960), ui::twips(8700));
    setWindowState(windowState() | Qt::WindowMaximized);
    setWindowIcon(ui::ProgramIcon::get());

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("TitluBara"));
    QFont bold = m_status->font();
    bold.setBold(true);
    m_status->setFont(bold);
    m_status->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(ui::vbColor(0x00800000).name()));
    ui::placeTwips(m_status, 180, 200, 11600, 195);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("prgLoad"));
    m_progress->setTextVisible(false);
    ui::placeTwips(m_progress, 180, 400, 11600, 255);
    m_progress->hide();

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    m_tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                            | QAbstractItemView::EditKeyPressed);
    ui::placeTwips(m_tree, 180, 800, 11600, 7500);
    m_tree->hide();

    m_read = new QPushButton(QStringLiteral("Citeste"), this);
    m_read->setObjectName(QStringLiteral("Cmd_Citeste"));
    m_read->hide();
    connect(m_read, &QPushButton::clicked, this, &FRM_Altele::build);
}

void FRM_Altele::apply(const Request& request)
{
    m_shown = request.tree;
}

void FRM_Altele::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // A build that failed is not repeated at every activation (its message would come back
    // each time the window does): reopening the window from the menu tries again.
    if (m_building || m_failed || m_tree->topLevelItemCount() > 0)
        return;
    repaint();
    ui::WaitCursor wait;
    m_read->click();
}

void FRM_Altele::build()
{
    if (m_building)
        return;
    m_building = true;
    m_status->setText(QStringLiteral("Se incarca datele ........ "));
    m_status->show();
    m_tree->clear();

    LinkTreeBuilder::Progress progress;
    progress.stage = [this](const QString& text) {
        m_status->setText(text);
        m_status->repaint();
    };
    progress.start = [this](int rows) {
        // An empty list shows an empty bar rather than a busy one.
        m_progress->setMaximum(qMax(rows, 1));
        m_progress->setValue(0);
        m_progress->show();
    };
    progress.advance = [this](int done) { m_progress->setValue(done); };

    const LinkTreeBuilder::Mode mode = !m_shown                                          ? LinkTreeBuilder::Mode::None
                                       : *m_shown == LinkEditorRequest::Tree::Agreements ? LinkTreeBuilder::Mode::Agreements
                                                                                         : LinkTreeBuilder::Mode::Operations;
    if (mode == LinkTreeBuilder::Mode::None) {
        m_building = false;
        return;
    }
    setWindowTitle(LinkTreeBuilder::caption(mode));
    LinkTree tree;
    try {
        LinkTreeBuilder(commonDatabase(), progress).build(mode, tree);
    } catch (const db::DbError& e) {
        // What was read before the error stays on screen.
        m_failed = true;
        showNodes(tree);
        finishBuild();
        ui::showError(e, QStringLiteral("Datele nu au putut fi citite.\r\n"));
        return;
    }
    showNodes(tree);
    finishBuild();
}

void FRM_Altele::finishBuild()
{
    m_status->hide();
    m_progress->hide();
    m_tree->show();
    m_building = false;
}

void FRM_Altele::showNodes(const LinkTree& tree)
{
    QHash<QString, QTreeWidgetItem*> items;
    for (const LinkTreeNode& node : tree.nodes()) {
        QTreeWidgetItem* item = node.parentKey.isEmpty() ? new QTreeWidgetItem(m_tree)
                                                         : new QTreeWidgetItem(items.value(node.parentKey));
        item->setText(0, node.text);
        item->setData(0, KeyRole, node.key);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        items.insert(node.key, item);
    }
}

} // namespace tarvix
