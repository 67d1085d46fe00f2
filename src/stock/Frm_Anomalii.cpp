/*
 * Shows one anomaly view at a time in a locked grid. apply() fills the selection box, and
 * showSelected() turns the chosen text into a view, opens it as a record set and gives it to the
 * grid's model. The model keeps a bare pointer to the record set that m_view owns, so release()
 * detaches the model before the record set is freed.
 */
#include "Frm_Anomalii.h"

#include "stock/logic/AnomalyViews.h"

#include "database/RecordSet.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/ExcelExport.h"
#include "widgets/GridBinding.h"
#include "widgets/GridColours.h"
#include "widgets/Guarded.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ReadOnlyList.h"
#include "widgets/RecordSetModel.h"
#include "widgets/VbColor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>

namespace tarvix {

Frm_Anomalii::Frm_Anomalii(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Anomalii"));
    setWindowTitle(QStringLiteral("Diferente - Anomalii"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(12000), ui::twips(8400));

    m_selection = ui::placeTwips(new QComboBox(this), QStringLiteral("CmbSelectie"), 120, 120, 3600, 315);
    m_selection->setEditable(false);
    // activated fires for a choice by the user, not for setCurrentIndex(), so apply() and event()
    // call showSelected() themselves after setting the index.
    connect(m_selection, &QComboBox::activated, this, [this] { ui::guarded([this] { showSelected(); }, {}, this); });
    auto* excel = ui::placeTwips(new ui::CommandButton(QStringLiteral("Exporta Excel"), this), QStringLiteral("CmdExcel"),
                                 3960, 60, 1600, 435);
    excel->setStyleSheet(QStringLiteral("background: %1;").arg(ui::vbColor(0x00FFFFC0).name()));
    connect(excel, &QPushButton::clicked, this, [this] { exportToExcel(); });
    m_caption = ui::placeTwips(new QLabel(this), QStringLiteral("ListAnomalii_Caption"), 120, 600, 11700, 255);
    m_caption->setAlignment(Qt::AlignCenter);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_list = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("ListAnomalii"), 120, 880, 11700, 7300);
    ui::ReadOnlyList(*m_list);
    m_list->setHeadingsBold(true);
    m_model = new ui::RecordSetModel(this);
    ui::BindGridToRecordSet(*m_list, *m_model, [] { return commonDatabase(); });
    m_caption->hide();
    m_list->hide();
    setWindowState(windowState() | Qt::WindowMaximized);
}

Frm_Anomalii::~Frm_Anomalii()
{
    // m_view would be destroyed before the model, which as a child of the window lives until the
    // QWidget base goes, so the model is detached here.
    release();
}

void Frm_Anomalii::apply(const Request& request)
{
    m_selection->clear();
    // A kind that has no view is left out, so each item offered can be opened.
    for (const QString& kind : request.kinds)
        if (!stock::anomalyViewOfItem(kind).isEmpty())
            m_selection->addItem(kind);
    m_selection->setCurrentIndex(m_selection->count() > 0 ? 0 : -1);
    ui::silently([this] { showSelected(); });
}

void Frm_Anomalii::showSelected()
{
    // The old rows go and the controls are hidden before the new view is opened, so an open that
    // throws leaves no rows of the previous kind on screen.
    release();
    m_caption->hide();
    m_list->hide();
    const QString view = stock::anomalyViewOfItem(m_selection->currentText());
    if (view.isEmpty())
        return;
    m_view = db::RecordSet::open(firmDatabase(), stock::anomalyViewOptions(view));
    m_model->setRecordSet(m_view.get());
    // The columns differ from view to view, so they are locked one by one after the record set is
    // attached.
    for (int i = 0; i < m_list->fieldCount(); ++i) {
        ui::GridColumn setup = m_list->column(i);
        setup.locked = true;
        m_list->setColumn(i, setup);
    }
    const stock::AnomalyListLook look = stock::anomalyListLook(view);
    ui::GridColours colours = ui::GridColours::applicationDefault();
    // Both row colours get the view's own colour, so the list has one plain background.
    colours.evenRowBack = colours.oddRowBack = look.backColor;
    colours.alternating = false;
    m_list->setColours(colours);
    m_caption->setText(look.caption);
    m_caption->show();
    m_list->show();
}

void Frm_Anomalii::exportToExcel()
{
    // m_view is null before the first view is shown and after release(), and then there is nothing
    // to write.
    if (!m_view)
        return;
    ui::silently([this] {
        const std::unique_ptr<db::RecordSet> copy = m_view->clone();
        ui::ExportToExcel(*copy, this, windowTitle());
    });
}

bool Frm_Anomalii::event(QEvent* event)
{
    // The base class handles the event first and its answer is returned unchanged; the reading
    // below is an addition to it.
    const bool handled = QWidget::event(event);
    // Every activation reads the selected view again: rows repaired or made meanwhile show.
    if (event->type() == QEvent::WindowActivate) {
        if (m_selection->currentIndex() < 0 && m_selection->count() > 0)
            m_selection->setCurrentIndex(0);
        ui::silently([this] { showSelected(); });
    }
    return handled;
}

void Frm_Anomalii::release()
{
    // The order matters: freeing m_view first would leave the model pointing at a deleted record
    // set.
    m_model->setRecordSet(nullptr);
    m_view.reset();
}

void Frm_Anomalii::closeEvent(QCloseEvent* event)
{
    // WA_DeleteOnClose deletes the window only later, so the rows are given up now; the
    // destructor's call then finds m_view already null.
    release();
    event->accept();
}

} // namespace tarvix
