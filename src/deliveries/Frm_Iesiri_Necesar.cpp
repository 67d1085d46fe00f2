/*
 * Edits the material need of one delivery in two grids, read-only product lines above and editable
 * need rows below. apply() opens both record sets together, hands them to the grid models and lays
 * the columns out. From then on edits in the lower grid pass through three handlers: one checks a
 * typed material code, one computes waste after a change of rate or quantity, and one decides
 * whether the row may be stored. The rules also take flags from the product line at the current
 * position of the upper record set. The models hold plain pointers into m_records, so they must be
 * detached before those sets are replaced or destroyed.
 */
#include "Frm_Iesiri_Necesar.h"

#include "deliveries/logic/DeliveryLookups.h"
#include "deliveries/logic/NeedEditRules.h"
#include "lookup/LookupCellCode.h"

#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/Guarded.h"
#include "widgets/LayoutExtra.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/RecordSetModel.h"
#include "widgets/ShowError.h"
#include "widgets/VbColor.h"
#include "widgets/WindowRegistry.h"

#include <QLabel>

namespace tarvix {

namespace {

using NR = deliveries::MaterialNeedRecords;

// Six decimals for the need quantities and the need per unit; the product quantity in the upper
// grid shows four.
const char* const kNeedQuantityFormat = "##,##0.000000";

// CheckRequired answers true when the value is missing, so its result is returned without
// negation. NoRequiredMessage makes this a silent test, which is why the caption can be empty.
bool needValueMissing(const QVariant& value)
{
    return ui::CheckRequired(value, QString(), ui::NoRequiredMessage);
}

// Gives nullopt both for a missing value and for one that cannot be read as a number, so callers
// cannot tell the two apart. beforeRowUpdate therefore runs its required check first, to name an
// empty column to the user.
std::optional<Decimal> needNumber(const QVariant& value)
{
    return needValueMissing(value) ? std::nullopt : Decimal::fromVariant(value);
}

// A flag counts as true or false only when it holds a value.
std::optional<bool> needFlag(const QVariant& value)
{
    const auto number = needNumber(value);
    if (!number)
        return std::nullopt;
    // A number other than zero counts as true: 1 and -1 both give true, 0 gives false.
    return !number->isZero();
}

// Hides the first count columns, clipped to the fields the grid really has. Passing a column
// number hides what stands before it: with NR::Comanda the columns 0 to Comanda - 1 go. Columns to
// be shown must be set after this call, since it replaces the whole column description.
void hideColumns(ui::DataGrid& grid, int count)
{
    for (int column = 0; column < count && column < grid.fieldCount(); ++column) {
        ui::GridColumn hidden;
        hidden.widthTwips = 0;
        hidden.hidden = true;
        hidden.locked = true;
        grid.setColumn(column, hidden);
    }
}

} // namespace

// Only builds and connects the controls; both grids stay without records until apply() is called.
// Positions and sizes are in twips.
Frm_Iesiri_Necesar::Frm_Iesiri_Necesar(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Iesiri_Necesar"));
    setWindowTitle(QStringLiteral("Necesar"));
    // Closing deletes the window, so a pointer kept by a caller is no longer valid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(11400), ui::twips(8400));

    m_productCaption = ui::placeTwips(new QLabel(this), QStringLiteral("Label1"), 120, 120, 11160, 255);
    m_productCaption->setStyleSheet(
        QStringLiteral("QLabel { background: %1; font-weight: bold; }").arg(ui::vbColor(0x00C0FFC0).name()));
    m_productGrid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("GridPFObtinute"), 120, 420, 11160, 2400);
    m_productModel = new ui::RecordSetModel(this);
    // The database is passed as a function, so it is fetched when the binding calls it and not
    // while the window is being built.
    ui::BindGridToRecordSet(*m_productGrid, *m_productModel, [] { return commonDatabase(); });
    // The signal also comes when only the column changes; productLineChanged drops that case by
    // comparing the two rows.
    connect(m_productGrid, &ui::DataGrid::currentCellChanged, this,
            [this](int row, int, int previousRow, int) { productLineChanged(row, previousRow); });

    m_needCaption = ui::placeTwips(new QLabel(QStringLiteral("NECESARUL PENTRU :"), this), QStringLiteral("Label2"),
                                   120, 2940, 11160, 255);
    // Colours are in the 0x00BBGGRR order of Visual Basic, so 0x00FF0000 is blue, not red.
    m_needCaption->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; font-weight: bold; }")
                                     .arg(ui::vbColor(0x00FF0000).name()));
    m_needGrid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("GridNecesar"), 120, 3240, 11160, 3900);
    m_needModel = new ui::RecordSetModel(this);
    ui::BindGridToRecordSet(*m_needGrid, *m_needModel, [] { return commonDatabase(); });
    m_needGrid->setDeleteQuestion(QStringLiteral("Stergeti inregistrarea ?"));
    ui::GridEvents& events = m_needGrid->events();
    // These two handlers can refuse an edit by returning false. cellUpdated below is a signal with
    // no result, so cellChanged can only react to a value already in the cell.
    events.beforeCellUpdate = [this](ui::GridCellChange& change) { return beforeCellUpdate(change); };
    events.beforeRowUpdate = [this](int row) { return beforeRowUpdate(row); };
    connect(m_needGrid, &ui::DataGrid::cellUpdated, this, &Frm_Iesiri_Necesar::cellChanged);
    connect(m_needGrid, &ui::DataGrid::buttonClicked, this, [this](int row, int column) {
        if (column == NR::NecesarCodMaPf)
            pickMaterial(row);
    });

    m_message = ui::placeTwips(new QLabel(this), QStringLiteral("Lbl_Mesaj"), 120, 7200, 11160, 255);
    m_message->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; font-weight: bold; }")
                                 .arg(ui::vbColor(0x00FF0000).name(), ui::vbColor(0x00FFFFC0).name()));
    auto* stock = ui::placeTwips(new ui::CommandButton(QStringLiteral("Vizualizare Stoc Disponibil"), this),
                                 QStringLiteral("CmdVizualizareStoc"), 120, 7560, 3000, 375);
    stock->setPlain(0x00FFFF00);
    // The key is read from m_key at the moment of the click, so the button follows the delivery of
    // the latest apply().
    connect(stock, &ui::CommandButton::clicked, this, [this] {
        // The need as stored against the stock available to the delivery.
        ui::WindowRegistry::instance().open(deliveries::NeedAgainstStockRequest{m_key});
    });

    // The extra height goes to the need grid, so the message and the button below it move down by
    // the same amount. The product grid and the captions keep their size and place.
    const AppState& state = session();
    const ui::LayoutExtra extra{state.LayoutExtraWidth, state.LayoutExtraHeight};
    extra.grow(m_needGrid, Qt::Horizontal | Qt::Vertical);
    extra.shift({m_message, stock}, Qt::Vertical);
    extra.grow(this, Qt::Horizontal | Qt::Vertical);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The models are child objects, deleted by the base class destructor, which runs after the members
// are destroyed. Without detaching them here they would outlive m_records and point to freed
// record sets.
Frm_Iesiri_Necesar::~Frm_Iesiri_Necesar()
{
    m_needModel->setRecordSet(nullptr);
    m_productModel->setRecordSet(nullptr);
}

// Can be called again for another delivery. It returns false only when the records cannot be
// opened; the window is then left with no record sets, though m_key already names the requested
// delivery. A delivery without product lines still counts as success.
bool Frm_Iesiri_Necesar::apply(const Request& request)
{
    // Detach first, then release: clearing m_records destroys the old sets, and the models must
    // not point to them at that moment.
    m_needModel->setRecordSet(nullptr);
    m_productModel->setRecordSet(nullptr);
    m_records = {};
    m_key = request.key;
    try {
        m_records = NR::open(firmDatabase(), request.key);
    } catch (const std::exception& e) {
        ui::showError(e);
        return false;
    }
    m_productModel->setRecordSet(m_records.products.get());
    m_needModel->setRecordSet(m_records.need.get());
    // Must follow the two setRecordSet calls, because the layout depends on the field count of
    // each grid, which comes from its record set.
    layOutGrids();
    if (m_records.products->rowCount() == 0) {
        // Nothing to show the need of: said, and the window stays empty.
        m_productCaption->setText(QString());
        ui::MessageBox::show(QStringLiteral("Iesirea nu are linii de produse"), ui::MessageBox::titleMessage(),
                             ui::MessageBox::Icon::Information);
        return true;
    }
    // The flag comes from the product line at the current position and may be empty. Comparing the
    // optional with true makes an empty flag take the second caption, the same as false.
    const std::optional<bool> products = productLineFlag(NR::LineObtinerePf);
    m_productCaption->setText(products == true ? QStringLiteral("PRODUSE FINITE OBTINUTE")
                                               : QStringLiteral("RETUR PF - MATERII"));
    return true;
}

void Frm_Iesiri_Necesar::layOutGrids()
{
    ui::DataGrid& upper = *m_productGrid;
    upper.setAllowUpdate(false);
    upper.setAllowAddNew(false);
    upper.setAllowDelete(false);
    upper.setHeadingsBold(true);
    upper.setSelectionBehavior(QAbstractItemView::SelectRows);
    hideColumns(upper, NR::Comanda);
    const struct {
        int column;
        const char* caption;
        int width;
        Qt::Alignment alignment;
        const char* format;
        bool check;
    } productColumns[] = {
        {NR::Comanda, "Comanda", 1700, Qt::AlignLeft, nullptr, false},
        {NR::CodMaPf, "Cod PF / Material", 1800, Qt::AlignLeft, nullptr, false},
        {NR::Denumire, "Denumire", 2600, Qt::AlignLeft, nullptr, false},
        {NR::Cantitate, "Cantitate", 1500, Qt::AlignRight, "##,##0.0000", false},
        {NR::Um, "UM", 800, Qt::AlignLeft, nullptr, false},
        {NR::ObtinereDeseuri, "Obtinere Deseuri", 1200, Qt::AlignHCenter, nullptr, true},
    };
    // The column numbers hold only for a record set with all the expected fields. With fewer, the
    // captions and widths are skipped rather than applied to the wrong columns.
    if (upper.fieldCount() >= NR::LineCount)
        for (const auto& c : productColumns) {
            ui::GridColumn column;
            column.caption = QString::fromLatin1(c.caption);
            column.widthTwips = c.width;
            column.alignment = c.alignment;
            column.format = c.format ? QString::fromLatin1(c.format) : QString();
            column.checkBox = c.check;
            column.locked = true;
            upper.setColumn(c.column, column);
        }

    ui::DataGrid& lower = *m_needGrid;
    lower.setAllowUpdate(true);
    lower.setAllowAddNew(true);
    lower.setAllowDelete(true);
    lower.setHeadingsBold(true);
    // Every need column is hidden first and eight are shown again below. The rest, such as the
    // kind and the product quantity, stay readable through cellValue, which beforeRowUpdate relies
    // on.
    hideColumns(lower, lower.fieldCount());
    const struct {
        int column;
        const char* caption;
        int width;
        Qt::Alignment alignment;
        const char* format;
    } needColumns[] = {
        {NR::NecesarCodMaPf, "Cod Material", 1800, Qt::AlignLeft, nullptr},
        {NR::NecesarDenumire, "Denumire", 2100, Qt::AlignLeft, nullptr},
        {NR::NecesarUm, "UM", 700, Qt::AlignHCenter, nullptr},
        {NR::Unitar, "Consum Unitar", 1200, Qt::AlignHCenter, nullptr},
        {NR::NecesarRata, "Rata [%]", 800, Qt::AlignRight, "##,##0.00"},
        {NR::NecesarCantitate, "Cantitate inglobata", 1400, Qt::AlignRight, kNeedQuantityFormat},
        {NR::NecesarCantitateRebuturi, "Cantitate deseuri", 1400, Qt::AlignRight, kNeedQuantityFormat},
        {NR::NecesarPeUnitar, "Necesar pe Unitate", 1200, Qt::AlignRight, kNeedQuantityFormat},
    };
    if (lower.fieldCount() < NR::NeedCount)
        return;
    for (const auto& c : needColumns) {
        ui::GridColumn column;
        column.caption = QString::fromLatin1(c.caption);
        column.widthTwips = c.width;
        column.alignment = c.alignment;
        column.format = c.format ? QString::fromLatin1(c.format) : QString();
        column.foreColor = 0x00FF0000;
        column.checkBox = c.column == NR::Unitar;
        // The unit is among the columns handed to the material lookup, and the need per unit is
        // written by beforeRowUpdate, so neither is typed by hand.
        column.locked = c.column == NR::NecesarUm || c.column == NR::NecesarPeUnitar;
        if (c.column == NR::NecesarCodMaPf)
            column.button = ui::GridButton::Edge;
        lower.setColumn(c.column, column);
    }
}

// Renews the caption above the need grid. It reads the line by row number, so it does not depend
// on the record set's current position. A row outside the set, such as -1, leaves the previous
// caption.
void Frm_Iesiri_Necesar::productLineChanged(int row, int previousRow)
{
    const db::RecordSet* products = m_records.products.get();
    if (row == previousRow || !products || row < 0 || row >= products->rowCount())
        return;
    m_needCaption->setText(QStringLiteral("NECESARUL PENTRU : ") + products->value(row, NR::CodMaPf).toString()
                           + QStringLiteral("   ") + products->value(row, NR::Denumire).toString());
}

// Reads a flag of the product line at the record set's current position. The answer is nullopt
// when there is no set, when the position lies before the first or after the last line, or when
// the field is empty; callers pass that on to the need rules as "not known".
std::optional<bool> Frm_Iesiri_Necesar::productLineFlag(int field) const
{
    const db::RecordSet* products = m_records.products.get();
    if (!products || products->position() < 0 || products->position() >= products->rowCount())
        return std::nullopt;
    return needFlag(products->value(field));
}

// A changed rate or incorporated quantity brings the waste the rate implies, when the other is
// filled.
void Frm_Iesiri_Necesar::cellChanged(int row, int column)
{
    // The two columns written below, Unitar and the waste, are not in this test. A write that
    // raises cellUpdated again therefore ends here instead of looping.
    if (column != NR::NecesarRata && column != NR::NecesarCantitate)
        return;
    if (needValueMissing(m_needGrid->cellValue(row, NR::Unitar)))
        m_needGrid->setCellValue(row, NR::Unitar, 0);
    // Waste needs both numbers, so the first one typed changes nothing and the second triggers the
    // calculation, in whichever order they come.
    const auto rate = needNumber(m_needGrid->cellValue(row, NR::NecesarRata));
    const auto net = needNumber(m_needGrid->cellValue(row, NR::NecesarCantitate));
    if (!rate || !net)
        return;
    const bool wholeUnits = needFlag(m_needGrid->cellValue(row, NR::Unitar)).value_or(false);
    try {
        const std::optional<Decimal> waste = deliveries::needWasteAfterChange(
            *rate, *net, wholeUnits, productLineFlag(NR::LineObtinerePf), productLineFlag(NR::ObtinereDeseuri));
        // No result means the rules have nothing to set here, and the waste already in the cell
        // stands.
        if (waste)
            m_needGrid->setCellValue(row, NR::NecesarCantitateRebuturi, waste->toVariant());
    } catch (const std::domain_error&) {
        ui::MessageBox::show(QStringLiteral("Rata trebuie sa fie mai mare decat 0"), ui::MessageBox::titleMessage(),
                             ui::MessageBox::Icon::Error);
    }
}

// Checks a typed material code. Other columns pass at once, and so does an empty code, which the
// required check in beforeRowUpdate refuses later. The change is passed on by reference, so the
// lookup can put another code in place of the typed one.
bool Frm_Iesiri_Necesar::beforeCellUpdate(ui::GridCellChange& change)
{
    if (change.column != NR::NecesarCodMaPf || needValueMissing(change.newValue))
        return true;
    const db::Dialect& dialect = firmDatabase().dialect();
    const QString typed = change.newValue.toString();
    QString result;
    const bool found = lookup::CheckTypedCode(
        *m_needGrid, change,
        deliveries::materialLookup(dialect, typed, true, NR::NecesarCodMaPf, NR::NecesarDenumire, NR::NecesarUm),
        deliveries::materialLookup(dialect, typed, false, NR::NecesarCodMaPf, NR::NecesarDenumire, NR::NecesarUm), result);
    // Shown for a refused code as well as for an accepted one, so the label never keeps the text
    // of an earlier lookup.
    m_message->setText(result);
    return found;
}

// Runs the edge button through the same check as typing, with the current code as both old and new
// value. The cell is written only if the lookup accepted the code and put a different one into the
// change.
void Frm_Iesiri_Necesar::pickMaterial(int row)
{
    const QVariant current = m_needGrid->cellValue(row, NR::NecesarCodMaPf);
    ui::GridCellChange change{row, NR::NecesarCodMaPf, current, current};
    if (beforeCellUpdate(change) && change.newValue != m_needGrid->cellValue(row, NR::NecesarCodMaPf))
        m_needGrid->setCellValue(row, NR::NecesarCodMaPf, change.newValue);
}

// The need rules before a row is stored: required columns, the kind "S" of a row made by hand,
// the rate, waste and whole-unit rules, and the need per unit.
bool Frm_Iesiri_Necesar::beforeRowUpdate(int row)
{
    ui::DataGrid& grid = *m_needGrid;
    // An untouched check box is stored as 0, not left empty.
    if (needValueMissing(grid.cellValue(row, NR::Unitar)))
        grid.setCellValue(row, NR::Unitar, 0);
    // Relies on the order of the column numbers: whatever lies between the material code and the
    // waste is required, so a field inserted there becomes required too. The loop stops at the
    // first missing value and names it by its caption.
    for (int column = NR::NecesarCodMaPf; column <= NR::NecesarCantitateRebuturi; ++column)
        if (ui::CheckRequired(grid.cellValue(row, column), grid.caption(column), ui::ShowRequiredMessage))
            return false;
    if (needValueMissing(grid.cellValue(row, NR::NecesarTip)))
        grid.setCellValue(row, NR::NecesarTip, QStringLiteral("S"));
    const auto rate = needNumber(grid.cellValue(row, NR::NecesarRata));
    const auto net = needNumber(grid.cellValue(row, NR::NecesarCantitate));
    const auto waste = needNumber(grid.cellValue(row, NR::NecesarCantitateRebuturi));
    const auto products = needNumber(grid.cellValue(row, NR::NeedPfCantitate));
    // A filled cell can still hold text that is no number. The row is refused here because the
    // values are dereferenced below. The product quantity is read from the need row itself, not
    // from the upper grid.
    if (!rate || !net || !waste || !products) {
        ui::MessageBox::show(QStringLiteral("Rata si cantitatile trebuie sa fie numere"),
                             ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Error);
        return false;
    }
    const deliveries::NeedRow outcome = deliveries::needRowBeforeStore(
        *rate, *net, *waste, needFlag(grid.cellValue(row, NR::Unitar)).value_or(false), *products,
        productLineFlag(NR::LineObtinerePf), productLineFlag(NR::ObtinereDeseuri));
    if (!outcome.refusal.isEmpty()) {
        ui::MessageBox::show(outcome.refusal, ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Error);
        return false;
    }
    // The rules may return other values than those typed, so the outcome is written back. This
    // happens before the question below, and the values stay in the cells even if the user
    // declines.
    grid.setCellValue(row, NR::NecesarRata, outcome.rate.toVariant());
    grid.setCellValue(row, NR::NecesarCantitate, outcome.net.toVariant());
    grid.setCellValue(row, NR::NecesarCantitateRebuturi, outcome.waste.toVariant());
    grid.setCellValue(row, NR::Unitar, outcome.wholeUnits ? 1 : 0);
    // By the formula in the question, a rate of 80 with quantity 100 implies (100 - 80) / 80 x 100
    // = 25 waste. Only Yes goes on; No, which is the default, and Cancel both keep the row from
    // being stored.
    if (outcome.rateQuestion
        && ui::MessageBox::showWithDefault(
               QStringLiteral("Conditia ratei de randament nu este verificata\r\n"
                              "DESEURI = [(100 - RATA) / RATA] X CANTITATE\r\nContinuati ?"),
               ui::MessageBox::titleQuestion(), ui::MessageBox::Icon::Question, ui::MessageBox::Buttons::YesNoCancel,
               ui::MessageBox::Answer::No)
            != ui::MessageBox::Answer::Yes)
        return false;
    grid.setCellValue(row, NR::NecesarPeUnitar, outcome.perUnit.toVariant());
    return true;
}

} // namespace tarvix
