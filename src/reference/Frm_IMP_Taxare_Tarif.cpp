/*
 * Runs the rates procedure for one customs code and year and lists the returned rows in a modal
 * dialog, with the current row's code and description in two labels above. apply goes through
 * load, which fills m_rates, and on to bindRates when there are rows; making the first cell
 * current then fills the labels through showRow. Only an exception from the call sets m_failed,
 * and that flag decides what apply returns. release detaches the grid and empties m_rates, both on
 * closing and on destruction.
 */
#include "Frm_IMP_Taxare_Tarif.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/procedures/ProcedureRegistry.h"
#include "session/AppState.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/ExcelExport.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ReadOnlyList.h"
#include "widgets/ResultSetBinding.h"
#include "widgets/ShowError.h"
#include "widgets/VbColor.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>

namespace tarvix {

using ui::MessageBox;
using ui::twips;

namespace {

// Both labels share the top and height; only the left edge and the width differ.
QLabel* valueLabel(QWidget* parent, const QString& name, int left, int width)
{
    auto* label = ui::placeTwips(new QLabel(parent), name, left, 120, width, 255);
    label->setFrameShape(QFrame::Box);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(ui::vbColor(0x00FF0000).name()));
    return label;
}

} // namespace

Frm_IMP_Taxare_Tarif::Frm_IMP_Taxare_Tarif(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Frm_IMP_Taxare_Tarif"));
    setWindowTitle(QStringLiteral("Tarif vamal - Taxare "));
    setModal(true);
    setFixedSize(twips(10800), twips(2925));
    buildControls();
}

// A year without rates still returns true: the user has seen the message, but the call itself did
// not fail.
bool Frm_IMP_Taxare_Tarif::apply(const Request& request)
{
    m_request = request;
    load(request);
    return !m_failed;
}

Frm_IMP_Taxare_Tarif::~Frm_IMP_Taxare_Tarif()
{
    release();
}

void Frm_IMP_Taxare_Tarif::buildControls()
{
    m_code = valueLabel(this, QStringLiteral("Lbl_CodVamal"), 240, 1455);
    // Starts at 1680 while the code label ends at 240 + 1455 = 1695, so the two frames overlap by
    // 15 twips and look like one divided box.
    m_description = valueLabel(this, QStringLiteral("Lbl_DESC"), 1680, 8895);
    m_grid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("GridTaxare"), 120, 720, 10575, 1455);
    auto* close = ui::placeTwips(new ui::CommandButton(QStringLiteral("Inchide Fereastra"), this),
                                 QStringLiteral("CmdInchide"), 3960, 2400, 2055, 375);
    auto* excel = ui::placeTwips(new ui::CommandButton(QStringLiteral("Transfera EXCEL"), this),
                                 QStringLiteral("Cmd_Excel"), 8640, 2400, 2055, 375);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(excel, &QPushButton::clicked, this, &Frm_IMP_Taxare_Tarif::exportToExcel);
    // Moving along the same row changes neither label, so only a change of row refreshes them.
    connect(m_grid, &ui::DataGrid::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (row != previousRow)
            showRow(row);
    });
}

void Frm_IMP_Taxare_Tarif::load(const Request& request)
{
    const AppState& state = session();
    const QString year = request.year;
    // A row without a year has no rates (the procedure would refuse the empty text as a year).
    if (!year.trimmed().isEmpty()) {
        try {
            // The procedure gets its arguments by position: the code first, then the year.
            m_rates = db::ProcedureRegistry::instance()
                          .call(state.CommonConnection, request.procedure, {request.code, year})
                          .rows;
        } catch (const std::exception& e) {
            // Returning here keeps the message about a missing year from following the error, and
            // leaves the grid unbound.
            m_failed = true;
            ui::showError(e);
            return;
        }
    }
    // Reached by two routes: the procedure returned no rows, or the year was blank and the call
    // was skipped.
    if (m_rates.isEmpty()) {
        MessageBox::show(QStringLiteral("Nu exista anul : ") + year, MessageBox::titleError(), MessageBox::Icon::Error);
        return;
    }
    bindRates();
}

// A read-only grid over the returned rows, its columns the result's fields in their order.
void Frm_IMP_Taxare_Tarif::bindRates()
{
    ui::ReadOnlyList(*m_grid, ui::ListTyping::Ignored);
    m_grid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; color: %2; font-weight: bold; }")
            .arg(ui::vbColor(0x00FF0000).name(), ui::vbColor(0x00FFFFFF).name()));

    ui::BindGridToResultSet(*m_grid, m_rates);
    // Done after binding, when row 0 exists; the move to it triggers showRow for the first time.
    m_grid->setCurrentCell(0, 0);
}

// A Null code or description leaves its label as it was.
void Frm_IMP_Taxare_Tarif::showRow(int row)
{
    if (row < 0 || row >= m_rates.rowCount())
        return;
    // The code is read from the first field whatever its name, the description by its field name.
    // If the result has no DESCRIERE field, an empty QVariant takes its place and goes through the
    // same Null check.
    const QVariant code = m_rates.value(row, 0);
    if (!db::DbValue::isNull(code))
        m_code->setText(code.toString());
    const int descriptionColumn = m_rates.indexOf(QStringLiteral("DESCRIERE"));
    const QVariant description = descriptionColumn >= 0 ? m_rates.value(row, descriptionColumn) : QVariant();
    if (!db::DbValue::isNull(description))
        m_description->setText(description.toString());
}

void Frm_IMP_Taxare_Tarif::exportToExcel()
{
    try {
        // Works on a copy of the rows. An exception from the export is dropped here and the dialog
        // stays open with its rows.
        ui::ExportToExcel(db::ResultSet(m_rates), this);
    } catch (const std::exception&) {
    }
}

void Frm_IMP_Taxare_Tarif::release()
{
    // The grid lets go of its model before the rows are emptied. Repeating this is harmless, which
    // matters because closing and the destructor both call it.
    if (m_grid)
        m_grid->setSourceModel(nullptr);
    m_rates = db::ResultSet();
}

// After closing, rates() returns an empty result, so an opener that needs the rows has to read
// them earlier.
void Frm_IMP_Taxare_Tarif::closeEvent(QCloseEvent* event)
{
    release();
    QDialog::closeEvent(event);
}

} // namespace tarvix
