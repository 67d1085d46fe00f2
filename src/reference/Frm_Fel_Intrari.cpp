/*
 * Edits two linked record sets in two grids: the kinds above and, below, the tax rows that follow
 * the current kind. Each grid reads its record set through a RecordSetModel that holds a plain
 * pointer to it, so release() detaches the models before the record sets go. Grid signals drive
 * the rest: an accepted operation narrows the regime list, a changed internal code stores or
 * re-reads the kinds, and a move to another row decides whether the tax rows show. Work that would
 * disturb an open cell editor is queued until the editor has closed. A focus change between the
 * grids stores the pending row of the grid being left.
 */
#include "Frm_Fel_Intrari.h"

#include "widgets/CodeListDropDown.h"

#include "reference/logic/CustomsCodeLists.h"
#include "reference/logic/OperationKinds.h"
#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/GridColours.h"
#include "widgets/GridModelAdapter.h"
#include "widgets/Guarded.h"
#include "widgets/LayoutExtra.h"
#include "widgets/PlaceTwips.h"
#include "widgets/RecordSetModel.h"
#include "widgets/VbColor.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace tarvix {

namespace {

using Kind = OperationKinds::KindColumn;
using Tax = OperationKinds::TaxColumn;

// Serves both for direct queries and as the function the grid bindings call for their database, so
// the lists and the grids reach the same one.
db::Database common()
{
    return FirmWindow::commonDatabase();
}

ui::GridColumn gridColumn(const QString& caption, int widthTwips, Qt::Alignment alignment, bool required)
{
    ui::GridColumn column;
    column.caption = caption;
    column.widthTwips = widthTwips;
    column.alignment = alignment;
    // The flag only colours the column; nothing here refuses an empty value.
    if (required)
        column.foreColor = ui::kRequiredColumnColor;
    return column;
}

ui::GridColumn listColumn(const QString& caption, int widthTwips, Qt::Alignment alignment, const CodeListDropDown& list)
{
    ui::GridColumn column = gridColumn(caption, widthTwips, alignment, true);
    // The column refers to the list's own drop-down, so new rows given to the list later show in
    // the grid without setting the column again. operationAccepted relies on this.
    column.dropDown = list.dropDown();
    return column;
}

ui::GridColumn flagColumn(const QString& caption, int widthTwips)
{
    ui::GridColumn column = gridColumn(caption, widthTwips, Qt::AlignHCenter, true);
    column.checkBox = true;
    return column;
}

QLabel* titleLabel(QWidget* parent, const QString& name, const QString& text, int left, int top, int width)
{
    auto* label = ui::placeTwips(new QLabel(text, parent), name, left, top, width, 285);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; background-color: %1; border: 1px solid black; }")
                             .arg(ui::vbColor(0x00C0E0FF).name()));
    return label;
}

bool missing(const QVariant& value)
{
    // Asks without showing a message, since these checks run while the user merely moves through
    // the grid.
    return ui::CheckRequired(value, QString(), ui::NoRequiredMessage);
}

} // namespace

Frm_Fel_Intrari::Frm_Fel_Intrari(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_Fel_Intrari"));
    setWindowTitle(QStringLiteral("Fel Intrari / Operatiuni"));
    resize(ui::twips(12000), ui::twips(8700));
    // The order of these calls matters. buildControls makes the grids and models, openRecords
    // gives the models their record sets, and the column set-up does nothing for a grid that has
    // too few fields, so it must come after the records. Growing needs only the controls.
    buildControls();
    openRecords();
    setupKindsGrid();
    setupTaxRowsGrid();
    growToWorkArea();
    setWindowState(windowState() | Qt::WindowMaximized);
}

Frm_Fel_Intrari::~Frm_Fel_Intrari()
{
    // The record set members are destroyed before QWidget's destructor deletes the child grids and
    // models. Without this call the models would for a while point at record sets that no longer
    // exist.
    release();
}

void Frm_Fel_Intrari::buildControls()
{
    // The six lists get only headings and widths here; readKindLists and readTaxLists fill them.
    // They have to exist before the column set-up refers to them.
    m_operations = std::make_unique<CodeListDropDown>(
        this, QStringList{QStringLiteral("OP"), QStringLiteral("DESCRIERE")}, QList<int>{}, 4935);
    m_regimes = std::make_unique<CodeListDropDown>(
        this, QStringList{QStringLiteral("REGIM"), QStringLiteral("DESCRIERE")}, QList<int>{1000, 5000}, 7000);
    m_transactions = std::make_unique<CodeListDropDown>(
        this, QStringList{QStringLiteral("COD"), QStringLiteral("DESCRIERE")}, QList<int>{}, 4815);
    m_declarationPayments = std::make_unique<CodeListDropDown>(
        this, QStringList{QStringLiteral("COD"), QStringLiteral("DESCRIERE")}, QList<int>{}, 4815);
    m_taxes = std::make_unique<CodeListDropDown>(this, QStringList{QStringLiteral("COD"), QStringLiteral("DESCRIERE")},
                                                 QList<int>{-1, 4500}, 6000);
    m_paymentModes = std::make_unique<CodeListDropDown>(
        this, QStringList{QStringLiteral("MP"), QStringLiteral("DESCRIERE")}, QList<int>{1000, 3500}, 5000);

    m_title = titleLabel(this, QStringLiteral("Label1"), QStringLiteral("FEL INTRARI / OPERATIUNI"), 120, 60, 11760);
    m_gridAntet = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("GridAntet"), 120, 345, 11760, 4575);
    m_taxTitle = titleLabel(this, QStringLiteral("Label2"), QStringLiteral("FEL INTRARI / OPERATIUNI  -  MOD TAXARE"),
                            120, 5040, 7335);
    m_gridContinut = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("GridContinut"), 120, 5325, 7335, 3015);
    m_refresh = ui::placeTwips(new QPushButton(QStringLiteral("Refresh"), this), QStringLiteral("CmdRefresh"), 9600,
                               8040, 1215, 375);
    m_refresh->hide();
    connect(m_refresh, &QPushButton::clicked, this, &Frm_Fel_Intrari::refresh);

    m_kindsModel = new ui::RecordSetModel(this);
    m_taxModel = new ui::RecordSetModel(this);
    ui::BindGridToRecordSet(*m_gridAntet, *m_kindsModel, common);
    ui::BindGridToRecordSet(*m_gridContinut, *m_taxModel, common);

    // A new kind's code stores the kind, which stays where it was typed: reading the kinds again
    // would move it under the user's next click. A stored kind's changed code reads them again.
    connect(m_gridAntet->adapter(), &ui::GridModelAdapter::rowAdded, this, [this](int row) { m_newKindRow = row; });
    // Once the row is stored it counts as any other kind, so a later change of its code reads the
    // kinds again.
    connect(m_gridAntet, &ui::DataGrid::rowUpdated, this, [this] { m_newKindRow = -1; });
    connect(m_gridAntet, &ui::DataGrid::cellUpdated, this, [this](int row, int column) {
        if (column == Kind::Operation) {
            operationAccepted(row);
        } else if (column == Kind::InternalCode && row == m_newKindRow) {
            // After the cell's editor has closed.
            QMetaObject::invokeMethod(this, [this] { m_gridAntet->commitEdits(); }, Qt::QueuedConnection);
        } else if (column == Kind::InternalCode && !m_refreshQueued) {
            // After the cell's editor has closed: reading the kinds again resets the grid.
            m_refreshQueued = true;
            // The flag lets several code changes made before the event loop runs share one
            // refresh. With the window as context, the queued call is dropped if the window is
            // destroyed first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Cleared before the refresh, so that a code changed during it can queue
                    // another one.
                    m_refreshQueued = false;
                    refresh();
                },
                Qt::QueuedConnection);
        }
    });
    connect(m_gridAntet, &ui::DataGrid::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        // Moving between the columns of the new row keeps the mark; moving to another row drops
        // it. With a new kind in row 5, going from 5 to 5 keeps 5, going from 5 to 3 gives -1.
        if (row != m_newKindRow)
            m_newKindRow = -1;
        kindRowChanged(row, previousRow);
    });
    connect(m_gridContinut, &ui::DataGrid::dropDownRowChosen, this, [this](int row, int column, int listRow) {
        // The description column is locked for the user, so it is filled here from the list row
        // just chosen.
        if (column == Tax::TaxCode)
            m_gridContinut->setCellValue(row, Tax::TaxDescription, m_taxes->description(listRow));
    });
    m_gridAntet->installEventFilter(this);
    m_gridContinut->installEventFilter(this);
}

// The kinds and, following the current one, its tax rows. An empty table opens on a new row.
void Frm_Fel_Intrari::openRecords()
{
    ui::guarded([this] {
        m_kinds = OperationKinds::openKinds(common());
        // The tax rows are opened on the kinds' record set and follow its current row, so the
        // kinds must be opened first and closed last.
        m_taxRows = OperationKinds::openTaxRows(common(), *m_kinds);
        // The row an empty table opens on is a new kind as one added in the grid is: its code
        // stores it where it stands.
        m_newKindRow = -1;
        if (m_kinds->rowCount() == 0) {
            m_kinds->addNew();
            m_newKindRow = 0;
        }
    });
    // Runs after a failed open as well: a record set that was not opened is null, and its model is
    // then given none.
    m_kindsModel->setRecordSet(m_kinds.get());
    m_taxModel->setRecordSet(m_taxRows.get());
}

// The lists of the kinds' grid, each read on its own, the regimes unfiltered.
void Frm_Fel_Intrari::readKindLists()
{
    const db::Database db = common();
    // Each list has a guard of its own, so one that cannot be read keeps the rows it had and the
    // others are still filled.
    ui::guarded([&] { m_transactions->setRows(CustomsCodeLists::transactions(db)); });
    ui::guarded([&] { m_declarationPayments->setRows(CustomsCodeLists::declarationPaymentModes(db)); });
    ui::guarded([&] { m_operations->setRows(CustomsCodeLists::operations(db)); });
    // Reading all the regimes also undoes the narrowing that operationAccepted made.
    ui::guarded([&] { m_regimes->setRows(CustomsCodeLists::regimes(db)); });
}

// Runs once for each window, from the constructor: refresh() sets up only the kinds' grid, so
// these two lists keep the rows read at opening.
void Frm_Fel_Intrari::readTaxLists()
{
    const db::Database db = common();
    ui::guarded([&] { m_taxes->setRows(CustomsCodeLists::taxes(db)); });
    ui::guarded([&] { m_paymentModes->setRows(CustomsCodeLists::paymentModes(db)); });
}

// Runs at opening and again on each refresh, where it fills the lists anew and sets the columns
// after the kinds have been read again.
void Frm_Fel_Intrari::setupKindsGrid()
{
    readKindLists();
    ui::DataGrid& grid = *m_gridAntet;
    grid.setAllowUpdate(true);
    grid.setAllowAddNew(true);
    grid.setAllowDelete(true);
    grid.setHeadingsBold(true);
    grid.setHeadingAlignment(Qt::AlignHCenter);
    grid.setHeadingLines(3);
    grid.setEnterMovesToNextCell(true);
    // Leaves before any column is set when the grid does not reach the LegalFrame field, as when
    // no record set could be opened; the settings above are still made.
    if (grid.fieldCount() <= Kind::LegalFrame)
        return;
    grid.setColumn(Kind::InternalCode, gridColumn(QStringLiteral("COD INTERN"), 1500, Qt::AlignLeft, true));
    grid.setColumn(Kind::Description, gridColumn(QStringLiteral("Descriere"), 3500, Qt::AlignLeft, false));
    grid.setColumn(Kind::Operation, listColumn(QStringLiteral("Operatiune"), 1000, Qt::AlignLeft, *m_operations));
    grid.setColumn(Kind::Regime, listColumn(QStringLiteral("Regim"), 800, Qt::AlignLeft, *m_regimes));
    grid.setColumn(Kind::TransactionNature,
                   listColumn(QStringLiteral("Nat. Tranz"), 600, Qt::AlignHCenter, *m_transactions));
    grid.setColumn(Kind::DeclarationPayment,
                   listColumn(QStringLiteral("Mod. Plata"), 600, Qt::AlignHCenter, *m_declarationPayments));
    grid.setColumn(Kind::Suspensive, flagColumn(QStringLiteral("Op. Suspensiva sau Consuma din Op. Suspensiva"), 2000));
    grid.setColumn(Kind::CustomsOperation, flagColumn(QStringLiteral("Operatiune Vamala"), 1500));
    grid.setColumn(Kind::PartialExemption, flagColumn(QStringLiteral("Exonerare Partiala"), 1100));
    grid.setColumn(Kind::ExemptionPercent,
                   gridColumn(QStringLiteral("Exonerare Procent"), 1100, Qt::AlignHCenter, false));
    grid.setColumn(Kind::ExemptionMonths,
                   gridColumn(QStringLiteral("Exonerare nr luni"), 1100, Qt::AlignHCenter, false));
    grid.setColumn(Kind::LegalFrame, gridColumn(QStringLiteral("Cadru Legal"), 3600, Qt::AlignLeft, false));
}

void Frm_Fel_Intrari::setupTaxRowsGrid()
{
    readTaxLists();
    ui::DataGrid& grid = *m_gridContinut;
    grid.setAllowUpdate(true);
    grid.setAllowAddNew(true);
    grid.setAllowDelete(true);
    grid.setHeadingsBold(true);
    grid.setHeadingAlignment(Qt::AlignHCenter);
    grid.setHeadingLines(2);
    grid.setEnterMovesToNextCell(true);
    if (grid.fieldCount() <= Tax::TaxPercent)
        return;
    // The rows on view already belong to the current kind, so its column is neither shown nor open
    // to typing.
    ui::GridColumn kind = gridColumn(QString(), 0, Qt::AlignLeft, false);
    kind.hidden = true;
    kind.locked = true;
    grid.setColumn(Tax::TaxKind, kind);
    grid.setColumn(Tax::TaxCode, listColumn(QStringLiteral("Cod Taxare"), 1000, Qt::AlignLeft, *m_taxes));
    // The description comes from the chosen tax; the user does not type it.
    ui::GridColumn description = gridColumn(QStringLiteral("Descriere Taxare"), 2500, Qt::AlignLeft, false);
    description.locked = true;
    grid.setColumn(Tax::TaxDescription, description);
    grid.setColumn(Tax::TaxPaymentMode,
                   listColumn(QStringLiteral("Mod Plata"), 1000, Qt::AlignHCenter, *m_paymentModes));
    grid.setColumn(Tax::TaxPercent, gridColumn(QStringLiteral("Procent Plata"), 1000, Qt::AlignHCenter, true));
}

// The whole extra height goes to the upper grid, and the lower title and grid move down by the
// same amount. The upper grid ends at 345 + 4575 = 4920 twips and the lower title starts at 5040,
// so the gap of 120 stays on any screen. The lower grid keeps its size.
void Frm_Fel_Intrari::growToWorkArea()
{
    const AppState& state = session();
    const ui::LayoutExtra extra{state.LayoutExtraWidth, state.LayoutExtraHeight};
    extra.grow(m_gridAntet, Qt::Horizontal | Qt::Vertical);
    extra.grow(m_title, Qt::Horizontal);
    extra.shift({m_taxTitle, m_gridContinut}, Qt::Vertical);
    extra.grow(this, Qt::Horizontal | Qt::Vertical);
}

// Stores the kind being edited, reads the kinds again (their tax rows with them) and the
// lists of the kinds' grid, the regimes unfiltered, and stays on the same kind.
void Frm_Fel_Intrari::refresh()
{
    // There are no kinds if they could not be opened or once the window has closed, so a refresh
    // still queued at closing ends here.
    if (!m_kinds)
        return;
    if (!m_gridAntet->commitEdits())
        return; // the grid showed why; the kind stays in edit
    // The kind is remembered by its code, not its row, since reading again can move it: a kind in
    // row 7 may come back in row 2. With no current row, or on the row for adding, the code stays
    // empty.
    const int current = m_gridAntet->currentRecord();
    const QString code = current >= 0 && current < m_gridAntet->recordCount()
        ? m_gridAntet->cellValue(current, Kind::InternalCode).toString()
        : QString();
    ui::guarded([this] { m_kinds->requery(); });
    setupKindsGrid();
    for (int row = 0; row < m_kinds->rowCount(); ++row) {
        // An empty code matches nothing, so kinds without a code are not mistaken for the
        // remembered one. If no row matches, the cursor stays where the re-read left it.
        if (!code.isEmpty() && m_kinds->value(row, Kind::InternalCode).toString() == code) {
            // After the reset the grid may have no current field; a negative one becomes the first
            // column.
            m_gridAntet->setCurrentCell(row, qMax(0, m_gridAntet->currentField()));
            break;
        }
    }
    m_gridAntet->setFocus();
}

// The regimes offered are those of the accepted operation (the regimes of IM4 begin with 4),
// until the next operation or Refresh; an operation that no regime belongs to is emptied.
void Frm_Fel_Intrari::operationAccepted(int row)
{
    const QVariant operation = m_gridAntet->cellValue(row, Kind::Operation);
    // An emptied operation leaves the regime list as it is. It also ends the matter if emptying
    // the cell below is reported as another update.
    if (missing(operation))
        return;
    // Read into a local first, so a failed query leaves the list with its present rows.
    db::ResultSet regimes;
    if (!ui::guarded([&] { regimes = CustomsCodeLists::regimesOfOperation(common(), operation.toString()); }))
        return;
    // Asked before the rows are moved into the list, because a moved-from result says nothing
    // dependable about its size.
    const bool none = regimes.isEmpty();
    m_regimes->setRows(std::move(regimes));
    if (none)
        m_gridAntet->setCellValue(row, Kind::Operation, QVariant());
}

// The tax rows show for a kind that has a code; moving within the new row hides them.
void Frm_Fel_Intrari::kindRowChanged(int row, int previousRow)
{
    const bool leftMissing = previousRow < 0 || m_gridAntet->isAddRow(previousRow);
    // The order of the tests keeps cellValue from being asked for row -1 or for the row for
    // adding, which hold no stored kind.
    const bool codeMissing =
        row < 0 || m_gridAntet->isAddRow(row) || missing(m_gridAntet->cellValue(row, Kind::InternalCode));
    // Coming from nowhere or from the row for adding, the tax rows are shown or hidden as the code
    // requires. Coming from a stored kind they are only ever shown: going from row 4 to the add
    // row 5 leaves them as they are, and the next move within row 5 hides them. A change of column
    // within a stored kind does nothing.
    if (leftMissing)
        m_gridContinut->setVisible(!codeMissing);
    else if (!codeMissing && row != previousRow)
        m_gridContinut->setVisible(true);
}

// The tax rows belong to a stored kind: going into them stores the kind first, and going
// back to the kinds stores the tax row. A refusal keeps the focus where the change is.
bool Frm_Fel_Intrari::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == m_gridContinut || watched == m_gridAntet)) {
        ui::DataGrid* other = watched == m_gridContinut ? m_gridAntet : m_gridContinut;
        // Giving the focus back raises another FocusIn that passes through here with the roles
        // exchanged, so the grid just refused is then asked to store its own edits.
        if (!other->commitEdits())
            other->setFocus();
    }
    // The filter only watches: the focus event goes on to the grid whether or not the row was
    // stored.
    return QWidget::eventFilter(watched, event);
}

// Detaches first and destroys after: the models hold plain pointers, and the tax rows go before
// the kinds they were opened on. It may run twice, at closing and from the destructor; the second
// run finds only null pointers.
void Frm_Fel_Intrari::release()
{
    if (m_taxModel)
        m_taxModel->setRecordSet(nullptr);
    if (m_kindsModel)
        m_kindsModel->setRecordSet(nullptr);
    m_taxRows.reset();
    m_kinds.reset();
}

void Frm_Fel_Intrari::closeEvent(QCloseEvent* event)
{
    // A closed window can live on hidden, so the record sets are let go here and do not wait for
    // the destructor.
    release();
    event->accept();
}

} // namespace tarvix
