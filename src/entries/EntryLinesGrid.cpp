/*
 * Gives the shared document lines grid the columns and rules of an import entry. A typed code goes
 * through checkCode(), a typed quantity through beforeOtherCellUpdate(), and afterCellUpdate()
 * brings the values that depend on an article or preference up to date. Before a line is stored,
 * beforeRowUpdate() completes it, checks it and works out its stock quantities. Goods kind,
 * origin, document date and regime are read from the header panel at the moment they are needed,
 * so the header must hold its values before the lines are edited.
 */
#include "EntryLinesGrid.h"

#include "EntryHeaderPanel.h"

#include "entries/logic/DutyProcedures.h"
#include "entries/logic/EntryColumns.h"
#include "entries/logic/EntryLineRules.h"
#include "entries/logic/EntryLookups.h"
#include "lookup/LookupCellCode.h"
#include "lookup/logic/LookupRequest.h"
#include "reference/logic/AdditionalCodes.h"

#include "database/Dialect.h"
#include "database/RecordSet.h"
#include "reference/logic/ArticleUnits.h"
#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/DataGrid.h"
#include "widgets/DocumentLinesGrid.h"
#include "widgets/GridColours.h"
#include "widgets/Guarded.h"
#include "widgets/MessageBox.h"
#include "firmui/FirmLinesContext.h"


namespace tarvix {

namespace {

using L = entries::EntryLine::Column;
using entries::EntryLineRules;

// As in the header, the lowest byte is red: 0x000000FF is red and 0x0000FF00 green.
constexpr quint32 kGreen = 0x0000FF00;
constexpr quint32 kRed = 0x000000FF, kWhite = 0x00FFFFFF;
const char* const kQuantityFormat = "##,##0.0000";
const char* const kRateFormat = "##,##0.00";

// The look of a column (its mark): blue text for the columns a line requires or takes from its
// lookups, a green ground for the rates.
enum Look { Plain, Blue, Green };

// Each entry names its field by constant, so heading, format and colour stay with the field. The
// blue mark only colours the text: which columns a line must fill is decided by the loop in
// beforeRowUpdate().
const ui::LinesGridColumn kColumns[] = {
    {L::DocumentPozitia, "Poz", 500, Qt::AlignLeft, nullptr, false, Blue},
    {L::ArtDv, "Art Nr", 500, Qt::AlignLeft, nullptr, true, Plain},
    {L::Preferinte, "Pref", 800, Qt::AlignLeft, nullptr, true, Blue},
    {L::TaraOrigine, "Tara", 600, Qt::AlignLeft, nullptr, false, Blue},
    {L::CodMaPf, "Cod Material", 1800, Qt::AlignLeft, nullptr, false, Blue},
    {L::CodVamal, "Cod Vamal", 1400, Qt::AlignLeft, nullptr, false, Blue},
    {L::Denumire, "Denumire", 2100, Qt::AlignLeft, nullptr, false, Blue},
    {L::UmSupl, "UM", 800, Qt::AlignLeft, nullptr, false, Blue},
    {L::CantitateSupl, "Cantitate", 1100, Qt::AlignRight, kQuantityFormat, false, Blue},
    {L::ValoareValuta, "Valoare Valuta", 1300, Qt::AlignRight, kQuantityFormat, false, Blue},
    {L::Colete, "Nr. Colete", 700, Qt::AlignRight, "##,##0", true, Blue},
    {L::Brut, "Brut [Kg]", 1000, Qt::AlignRight, kQuantityFormat, true, Blue},
    {L::Net, "Net [Kg]", 1000, Qt::AlignRight, kQuantityFormat, false, Blue},
    {L::Scutire, "Scutire", 700, Qt::AlignHCenter, nullptr, true, Plain},
    {L::ScutireNumar, "Scutire Numar", 1000, Qt::AlignLeft, nullptr, true, Plain},
    {L::ScutireData, "Scutire Data", 1600, Qt::AlignLeft, "Short Date", true, Plain},
    {L::ProcTaxe, "Taxa %", 700, Qt::AlignRight, kRateFormat, false, Green},
    {L::ProcComision, "Comision %", 850, Qt::AlignRight, kRateFormat, false, Green},
    {L::ProcTva, "TVA %", 700, Qt::AlignRight, kRateFormat, false, Green},
    {L::ProcAltele, "Accize %", 700, Qt::AlignRight, kRateFormat, false, Green},
    {L::ValoareAccize, "Valoare Accize", 800, Qt::AlignRight, kRateFormat, false, Green},
    {L::AsyAditional, "Aditional ASY", 1000, Qt::AlignLeft, nullptr, true, Green},
    {L::DenumireEn, "Denumire Straina", 1500, Qt::AlignLeft, nullptr, false, Plain},
};

// The inner list names the four columns for which checkCode() has a branch. The two belong
// together: a column without a branch there comes out as not found.
const ui::DocumentLines::Columns kSharedColumns{
    L::CodMaPf, L::UmSupl, L::Raport, L::CodVamal, {L::TaraOrigine, L::CodMaPf, L::CodVamal, L::ScutireNumar}};

} // namespace

// The header panel is used through a plain pointer and is not owned, so it has to live as long as
// the grid is in use. The mode is kept as a function and asked again each time.
EntryLinesGrid::EntryLinesGrid(QWidget* window, Context context)
    : ui::DocumentLines(window,
                        firmLinesContext(context.mode, context.saveHeader, context.message, &ArticleUnits::offered),
                        kSharedColumns, QRect(120, 3720, 11655, 4215)),
      m_header(context.header),
      m_mode(context.mode)
{
    m_additional = new ui::ResultSetDropDown(this, {QStringLiteral("Aditional"), QString()}, {1100}, 3300);
    ui::DataGrid* g = grid();
    // Marks the lines from which goods were consumed while showConsumed() is on. A line with
    // quantity 100 and 60 remaining is painted red and white; one with 100 and 100, or with either
    // number missing, keeps its normal look.
    g->events().rowStyle = [this](int row) -> std::optional<ui::GridRowStyle> {
        db::RecordSet* rows = lines();
        // The grid can ask for a row that the record set does not hold, and reading its original
        // values would then go out of range.
        if (!m_consumedShown || !rows || row < 0 || row >= rows->rowCount())
            return std::nullopt;
        // The stored values decide, not the cells being edited.
        const auto quantity = EntryLineRules::number(rows->originalValue(row, L::Cantitate));
        const auto remaining = EntryLineRules::number(rows->originalValue(row, L::CantitateRamasa));
        if (quantity && remaining && *quantity != *remaining)
            return ui::GridRowStyle{kRed, kWhite};
        return std::nullopt;
    };
    // The previous row is passed on so that cellMoved() can tell a step within a line from a
    // change of line.
    connect(g, &ui::DataGrid::currentCellChanged, this,
            [this](int row, int column, int previousRow, int) { cellMoved(row, column, previousRow); });
}

EntryLinesGrid::~EntryLinesGrid() = default;

bool EntryLinesGrid::viewMode() const
{
    return m_mode() == EditorMode::View;
}

void EntryLinesGrid::setUp()
{
    const AppState& state = session();
    // The units that belong to no article until a line's unit is edited; the additional
    // codes of the header's regime.
    readFreeUnits();
    // The codes are those of the regime in the header at this moment, so the header should be
    // shown before setUp() runs. If they cannot be read, the grid is still set up.
    ui::silently([&] {
        m_additional->setRows(AdditionalCodes::forRegime(state.CommonConnection, m_header->regime()));
    });

    const bool writable = !viewMode();
    ui::DataGrid& g = *grid();
    g.setAllowUpdate(writable);
    g.setAllowAddNew(writable);
    g.setAllowDelete(writable);
    g.setHeadingLines(2);
    ui::setUpLinesColumns(g, L::Count, kColumns, [&](const ui::LinesGridColumn& c, ui::GridColumn& column) {
        if (c.mark == Blue)
            column.foreColor = ui::kRequiredColumnColor;
        else if (c.mark == Green)
            column.backColor = kGreen;
        if (c.column == L::Scutire)
            column.checkBox = true;
        if (c.column == L::ScutireData)
            column.locked = true;
        // These four open a pick list, which makes sense only where the line can be changed. The
        // exemption number is not among them because cellMoved() gives it its button line by line.
        if (writable
            && (c.column == L::Preferinte || c.column == L::TaraOrigine || c.column == L::CodMaPf
                || c.column == L::CodVamal))
            column.button = ui::GridButton::Edge;
        if (c.column == L::UmSupl)
            column.dropDown = units()->list();
        if (c.column == L::AsyAditional)
            column.dropDown = m_additional->list();
    });
}

void EntryLinesGrid::refreshFooters(const entries::EntryRecords::Totals& totals)
{
    // The sums come ready from the caller; nothing is added up here, so the footers change only
    // when this is called again.
    ui::setFooterTotals(*grid(),
                        {{L::CantitateSupl, totals.quantity},
                         {L::ValoareValuta, totals.value},
                         {L::Colete, totals.packages},
                         {L::Brut, totals.gross},
                         {L::Net, totals.net}});
}

void EntryLinesGrid::showConsumed(bool on)
{
    // Only the flag changes and the grid is repainted. The row style function reads the flag while
    // painting, so no line has to be read again.
    m_consumedShown = on;
    grid()->viewport()->update();
}

// The lookup of a typed country, article, tariff code or exemption invoice; when it finds nothing
// the pick list.
bool EntryLinesGrid::checkCode(ui::GridCellChange& change)
{
    // An emptied cell is looked up as an empty text.
    const QString typed = change.newValue.isNull() ? QString() : change.newValue.toString();
    const AppState& state = session();
    QString result;
    // Stays false for a column without a branch below.
    bool found = false;
    if (change.column == L::TaraOrigine) {
        // Countries are looked up with the dialect of the common database, articles and exemption
        // invoices with that of the firm's database.
        found = lookup::CheckTypedListCode(*grid(), change, state.CommonConnection.dialect(), QStringLiteral("Tari"),
                                           QStringLiteral("Tara_COD"), QStringLiteral("Tara_DESC"), typed, result);
    } else if (change.column == L::CodMaPf) {
        const db::Dialect& dialect = state.FirmConnection.dialect();
        const QString kind = m_header->goodsKind();
        // The two requests differ only in their last argument: the first serves the typed code,
        // the second the pick list. The header's goods kind goes into both, so the same code can
        // give another result under another kind.
        found = lookup::CheckTypedCode(*grid(), change, entries::entryArticleLookup(dialect, kind, typed, true),
                                       entries::entryArticleLookup(dialect, kind, typed, false), result);
    } else if (change.column == L::CodVamal) {
        const QDate date = m_header->documentDate();
        // The tariff request depends on the document date alone and is the same for the lookup and
        // for the pick list.
        found = lookup::CheckTypedCode(*grid(), change, entries::entryTariffLookup(date), entries::entryTariffLookup(date), result);
    } else if (change.column == L::ScutireNumar) {
        const db::Dialect& dialect = state.FirmConnection.dialect();
        found = lookup::CheckTypedCode(*grid(), change, entries::exemptionInvoiceLookup(dialect, typed, true),
                                       entries::exemptionInvoiceLookup(dialect, typed, false), result);
    }
    // Shown whether or not the code was found, so the text of an earlier lookup does not stay on
    // the message line.
    context().message(result);
    return found;
}

// A typed quantity must be above zero; net weight and value follow it.
bool EntryLinesGrid::beforeOtherCellUpdate(ui::GridCellChange& change)
{
    switch (change.column) {
    case L::CantitateSupl: {
        const auto quantity = EntryLineRules::number(change.newValue);
        // An empty or unreadable quantity is not refused here: it passes, applyQuantityProducts()
        // leaves the line alone, and the required columns are checked when the line is stored.
        if (quantity && !EntryLineRules::quantityAccepted(*quantity)) {
            ui::MessageBox::show(QStringLiteral("Cantitatea trebuie sa fie mai mare decat 0"), QStringLiteral("Mesaj"),
                                 ui::MessageBox::Icon::Error, ui::MessageBox::Buttons::Ok, grid());
            return false;
        }
        // The new value is handed over because the cell is not updated yet and would still give
        // the old quantity.
        applyQuantityProducts(change.row, change.newValue);
        return true;
    }
    default:
        return true;
    }
}

// After an article or a preference, the tariff code is checked again at the document date;
// after an article, net weight and value follow the quantity already on the line.
void EntryLinesGrid::afterCellUpdate(int row, int column)
{
    if (column != L::CodMaPf && column != L::Preferinte)
        return;
    // A line without a tariff code has nothing to check again.
    if (!EntryLineRules::missing(grid()->cellValue(row, L::CodVamal)))
        recheckTariff(row);
    if (column == L::CodMaPf) {
        // Runs after recheckTariff(), so the rates are read for the code that the line holds after
        // that check.
        takeTariffRates(row);
        applyQuantityProducts(row, grid()->cellValue(row, L::CantitateSupl));
    }
}

// The tariff code an article brought fills the line's four rates from the tariff at the
// document date, under the line's preference, as the take-over fills them; a code the tariff
// does not hold at that date leaves the rates as they were.
void EntryLinesGrid::takeTariffRates(int row)
{
    const QString code = grid()->cellValue(row, L::CodVamal).toString();
    const QString preference = grid()->cellValue(row, L::Preferinte).toString();
    const QDate date = m_header->documentDate();
    std::optional<entries::TariffTaxRates> rates;
    // A failed read leaves the rates empty and so ends like a code that the tariff does not hold:
    // the line keeps its rates.
    ui::silently([&] { rates = entries::tariffTaxRates(session().CommonConnection, code, date, preference); });
    if (!rates)
        return;
    // A line with fewer cells than L::Count cannot be indexed by the column constants, so it is
    // left as it is.
    const ui::LineCells before = readLine(row);
    if (before.size() < L::Count)
        return;
    // The untouched copy goes to writeLine() beside the changed one, so that it can tell which
    // cells differ.
    ui::LineCells after = before;
    after[L::ProcTaxe] = rates->duty.toVariant();
    after[L::ProcComision] = rates->commission.toVariant();
    after[L::ProcTva] = rates->vat.toVariant();
    after[L::ProcAltele] = rates->other.toVariant();
    writeLine(row, before, after);
}

// Net weight and value follow a quantity: the line is read once and written back once.
void EntryLinesGrid::applyQuantityProducts(int row, const QVariant& quantity)
{
    const auto typed = EntryLineRules::number(quantity);
    if (!typed)
        return;
    // The unit weight and unit price come from the line, the quantity from the caller. Before a
    // cell update the line still holds the old quantity, and after an article change it holds the
    // article's new unit values.
    const ui::LineCells before = readLine(row);
    if (before.size() < L::Count)
        return;
    const auto products = EntryLineRules::quantityProducts(EntryLineRules::number(before[L::NetUnitar]),
                                                           EntryLineRules::number(before[L::PretUnitarValuta]), *typed);
    ui::LineCells after = before;
    after[L::Net] = products.net.toVariant();
    after[L::ValoareValuta] = products.value.toVariant();
    writeLine(row, before, after);
}

// Before a line is stored: its defaults, its required columns, its unit values and codes,
// then its base-unit and remaining quantity; a line from which goods were consumed is stored
// only when the user confirms, and never with a remaining quantity below zero.
bool EntryLinesGrid::beforeRowUpdate(int row)
{
    ui::DataGrid& g = *grid();
    auto cell = [&](int column) { return g.cellValue(row, column); };
    auto set = [&](int column, const QVariant& value) { g.setCellValue(row, column, value); };

    EntryLineRules::LineCells line = readLine(row);
    // Such a line is let through without checks, since the rules below index it by column
    // constant.
    if (line.size() < L::Count)
        return true;
    // Writes back the cells a rule changed.
    auto writeBack = [&](const EntryLineRules::LineCells& before) { writeLine(row, before, line); };
    EntryLineRules::LineCells before = line;
    // The defaults depend on the origin in the header.
    EntryLineRules::fillLineDefaults(line, m_header->origin());
    // Has to come before the required columns are checked: that check reads the grid's cells and
    // not this copy, and would otherwise report a column that a default has just filled.
    writeBack(before);
    // Goes through the fields in the order of their constants, up to and including the foreign
    // value. Hidden columns are skipped, as the user could not fill them; the first empty one
    // stops the storing.
    for (int column = 0; column <= L::ValoareValuta; ++column) {
        if (!g.isFieldHidden(column) && ui::CheckRequired(cell(column), g.caption(column), ui::ShowRequiredMessage))
            return false;
    }
    // A fresh copy is taken so that writeBack() compares only with the state before this second
    // rule.
    before = line;
    EntryLineRules::settleLineCodes(line, session().DefaultExemptionCode);
    writeBack(before);

    // Without a readable quantity no stock can be worked out, and the line is stored with its
    // stock fields unchanged.
    const auto quantity = EntryLineRules::number(line[L::CantitateSupl]);
    if (!quantity)
        return true;
    db::RecordSet* rows = lines();
    // A line that was added and not yet stored has no earlier quantity, so nothing is passed on as
    // stored for it.
    const bool stored = rows && row < rows->rowCount() && rows->rowState(row) != db::RecordSetRow::State::Added;
    const auto storedQuantity = stored ? EntryLineRules::number(rows->originalValue(row, L::Cantitate)) : std::nullopt;
    const auto storedRemaining =
        stored ? EntryLineRules::number(rows->originalValue(row, L::CantitateRamasa)) : std::nullopt;
    // Compares the new quantity with what the database held. With 100 stored and 60 remaining, 40
    // were consumed; a new base quantity of 30 would leave -10 and is refused, while 50 leaves 10.
    const auto stock = EntryLineRules::stockOnSave(EntryLineRules::number(cell(L::Raport)), *quantity, storedQuantity,
                                                   storedRemaining);
    if (stock.consumed) {
        // Dereferencing is valid only because a line counts as consumed on the strength of a
        // stored quantity; stockOnSave() must keep to that.
        const bool quantityChanged = stock.quantity != *storedQuantity;
        // Both questions have No as their default answer, so pressing Enter by habit does not
        // change a consumed line. The changed quantity gets its own text, which warns that the
        // update may take longer.
        const auto answer = quantityChanged
            ? ui::MessageBox::showWithDefault(QStringLiteral("Din aceasta pozitie s-a consumat.\r\nAti modificat "
                                                             "CANTITATEA INTRATA.\r\nActualizarea poate sa dureze mai "
                                                             "mult timp, CONTINUATI ?"),
                                              ui::MessageBox::titleQuestion(), ui::MessageBox::Icon::Error,
                                              ui::MessageBox::Buttons::YesNoCancel, ui::MessageBox::Answer::No, grid())
            : ui::MessageBox::showWithDefault(QStringLiteral("Din aceasta pozitie s-a consumat\r\nCONTINUATI ?"),
                                              ui::MessageBox::titleQuestion(), ui::MessageBox::Icon::Question,
                                              ui::MessageBox::Buttons::YesNoCancel, ui::MessageBox::Answer::No, grid());
        // No, Cancel and closing the question all count as a refusal, and the typed changes of the
        // row are dropped.
        if (answer != ui::MessageBox::Answer::Yes) {
            g.cancelRowChanges();
            return false;
        }
        // Unlike the refusal above, the typed values stay in the row here, so the user can correct
        // the quantity and store again.
        if (stock.refused) {
            ui::MessageBox::show(QStringLiteral("Din aceasta pozitie s-a consumat mai mult decat noua cantitate: "
                                                "cantitatea ramasa ar deveni negativa"),
                                 QStringLiteral("Mesaj"), ui::MessageBox::Icon::Error, ui::MessageBox::Buttons::Ok,
                                 grid());
            return false;
        }
    }
    // Both quantities are written by the one statement that stores the line.
    set(L::Cantitate, stock.quantity.toVariant());
    set(L::CantitateRamasa, stock.remaining.toVariant());
    return true;
}

// The message line names the column and the value of the current cell (the lookup columns
// keep the last lookup's text); the exemption number is open only on an exempted line.
void EntryLinesGrid::cellMoved(int row, int column, int previousRow)
{
    // A negative index means that the grid has no current cell or that it has just lost it.
    if (row < 0 || column < 0)
        return;
    ui::DataGrid& g = *grid();
    if (column < L::TaraOrigine || column > L::Denumire)
        context().message(g.caption(column) + QStringLiteral(" : ") + g.cellText(row, column));
    // The rest depends on the line alone, so a move within it needs no work. The field count is
    // checked because the exemption columns are addressed by their constants.
    if (row == previousRow || g.fieldCount() < L::Count)
        return;
    ui::GridColumn exemption = g.column(L::ScutireNumar);
    const auto flag = EntryLineRules::number(g.cellValue(row, L::Scutire));
    // Only a flag that reads as 0 closes the number; a line without a flag value leaves it open.
    // In view mode it is closed in every case.
    const bool open = !viewMode() && (!flag || !flag->isZero());
    exemption.locked = !open;
    exemption.button = open ? ui::GridButton::Edge : ui::GridButton::None;
    // The lock and the button belong to the whole column, not to one cell. They are therefore set
    // anew for each line that becomes current, and the changed copy has to be handed back to the
    // grid to take effect.
    g.setColumn(L::ScutireNumar, exemption);
}

} // namespace tarvix
