/*
 * Adapts the shared document lines grid to the lines of an export invoice. setUp shapes the
 * columns according to the viewing state, checkCode resolves typed codes, afterCellUpdate
 * recalculates a line and beforeRowUpdate decides whether it may be stored. The methods reach the
 * invoice, the viewing state and the message display through the callbacks in m_invoiceContext, so
 * those must stay callable as long as the grid lives.
 */
#include "InvoiceLinesGrid.h"

#include "invoices/logic/InvoiceLookups.h"
#include "lookup/LookupCellCode.h"
#include "lookup/logic/LookupRequest.h"

#include "database/Dialect.h"
#include "reference/logic/ArticleUnits.h"
#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/DataGrid.h"
#include "widgets/DocumentLinesGrid.h"
#include "widgets/GridEvents.h"
#include "widgets/MessageBox.h"
#include "firmui/FirmLinesContext.h"

namespace tarvix::invoices {

namespace {

using L = InvoiceLine;

// Four decimals, shared by quantity, value, net and gross weight; the unit price has its own
// format with six.
const char* const kInvoiceQuantityFormat = "##,##0.0000";

const ui::LinesGridColumn kInvoiceLineColumns[] = {
    {L::Pozitia, "Poz.", 500, Qt::AlignHCenter, nullptr, false},
    {L::CodMaPf, "Cod PF / Material", 1800, Qt::AlignLeft, nullptr, false},
    {L::Comanda, "Comanda", 1700, Qt::AlignLeft, nullptr, false},
    {L::CodMaPfPartener, "Cod MA_PF - Client", 1200, Qt::AlignLeft, nullptr, false},
    {L::ComandaPartener, "Comanda - Client", 1200, Qt::AlignLeft, nullptr, false},
    {L::Denumire, "Denumire", 1500, Qt::AlignLeft, nullptr, false},
    {L::Denumire1, "Denumire 1", 1500, Qt::AlignLeft, nullptr, false},
    {L::ExistaPreferinte, "Exista Pref", 700, Qt::AlignHCenter, nullptr, false},
    {L::Preferinte, "Preferinte", 600, Qt::AlignLeft, nullptr, false},
    {L::TaraOrigine, "Tara Orig", 600, Qt::AlignLeft, nullptr, false},
    {L::CodVamal, "Cod Vamal", 1400, Qt::AlignLeft, nullptr, false},
    {L::Cantitate, "Cantitate", 1500, Qt::AlignRight, kInvoiceQuantityFormat, false},
    {L::Um, "UM", 800, Qt::AlignLeft, nullptr, false},
    {L::PretUnitar, "Pret Unitar", 1500, Qt::AlignRight, "##,##0.000000", false},
    {L::Valoare, "Valoare Valuta", 1500, Qt::AlignRight, kInvoiceQuantityFormat, false},
    {L::Net, "Net [Kg]", 1000, Qt::AlignRight, kInvoiceQuantityFormat, false},
    {L::Brut, "Brut [Kg]", 1000, Qt::AlignRight, kInvoiceQuantityFormat, false},
    {L::Colete, "Nr.Colete", 1000, Qt::AlignRight, nullptr, false},
    {L::ModAmbalare, "Mod Ambalare", 1000, Qt::AlignRight, nullptr, false},
};

// The braced set holds the lookup columns that setUp gives a button. The same four are the cases
// of checkCode, so a new lookup column has to be added in both places.
const ui::DocumentLines::Columns kInvoiceSharedColumns{
    L::CodMaPf, -1, -1, L::CodVamal, {L::CodMaPf, L::Preferinte, L::TaraOrigine, L::CodVamal}};

ui::DocumentLines::Context invoiceLinesContext(const InvoiceLinesGrid::Context& context)
{
    // The viewing state is asked at each call instead of being fixed here: true becomes View,
    // false becomes Modify. The lambda holds its own copy of the callback, so it does not depend
    // on the caller's context object.
    ui::DocumentLines::Context shared =
        firmLinesContext([view = context.viewOnly] { return view() ? EditorMode::View : EditorMode::Modify; },
                         [] { return true; }, context.message, &ArticleUnits::offered);
    return shared;
}

} // namespace

// The base class is initialized before the member, so invoiceLinesContext copies from context
// while it is still whole; the move into m_invoiceContext comes afterwards.
InvoiceLinesGrid::InvoiceLinesGrid(QWidget* window, Context context)
    : ui::DocumentLines(window, invoiceLinesContext(context), kInvoiceSharedColumns, QRect(120, 600, 15000, 6500)),
      m_invoiceContext(std::move(context))
{
    ui::DataGrid* g = grid();
    g->setObjectName(QStringLiteral("GridFactCon"));
    g->setDeleteQuestion(QStringLiteral("Stergeti inregistrarea ?"));
}

InvoiceLinesGrid::~InvoiceLinesGrid() = default;

void InvoiceLinesGrid::setUp()
{
    // Read once for the whole set-up: the three permissions, the column locks and the lookup
    // buttons all follow this one value. A change of viewing state reaches them when setUp runs
    // again.
    const bool editing = !m_invoiceContext.viewOnly();
    ui::DataGrid& g = *grid();
    g.setAllowUpdate(editing);
    g.setAllowAddNew(editing);
    g.setAllowDelete(editing);
    ui::setUpLinesColumns(g, L::Count, kInvoiceLineColumns, [&](const ui::LinesGridColumn& c, ui::GridColumn& column) {
        column.foreColor = 0x00FF0000;
        column.locked = !editing;
        // A lookup button appears only while editing, since picking a code would change the cell.
        if (editing && columns().lookups.contains(c.column))
            column.button = ui::GridButton::Edge;
        if (c.column == L::ExistaPreferinte)
            column.checkBox = true;
    });
}

void InvoiceLinesGrid::refreshFooters(const InvoiceLineTotals& totals)
{
    // Nothing is summed here: the caller supplies finished totals, which have to be computed again
    // after lines change.
    ui::setFooterTotals(*grid(), {{L::Valoare, totals.value},
                                  {L::Colete, totals.packages},
                                  {L::Brut, totals.gross},
                                  {L::Net, totals.net},
                                  {L::Cantitate, totals.quantity}});
}

// Returns whether the typed code is accepted. Articles are looked up with the firm connection's
// dialect, the other codes with the common connection's.
bool InvoiceLinesGrid::checkCode(ui::GridCellChange& change)
{
    const QString typed = change.newValue.isNull() ? QString() : change.newValue.toString();
    const AppState& state = session();
    const db::Dialect& common = state.CommonConnection.dialect();
    ui::DataGrid& g = *grid();
    QString result;
    bool found = false;
    switch (change.column) {
    case L::CodMaPf: {
        const db::Dialect& firm = state.FirmConnection.dialect();
        // The two requests differ only in their last flag; both are built from the same typed
        // text.
        found = lookup::CheckTypedCode(g, change, invoiceArticleLookup(firm, typed, true),
                                       invoiceArticleLookup(firm, typed, false), result);
        // Replaces whatever the lookup left in result: typing AB12 without a match shows "NU
        // EXISTA : AB12". The other columns show the lookup's own result.
        if (!found)
            result = QStringLiteral("NU EXISTA : ") + typed;
        break;
    }
    case L::Preferinte:
        found = lookup::CheckTypedListCode(g, change, common, QStringLiteral("Preferinte"), QStringLiteral("Pref_COD"),
                                           QStringLiteral("Pref_DESC"), typed, result);
        break;
    case L::TaraOrigine:
        found = lookup::CheckTypedListCode(g, change, common, QStringLiteral("Tari"), QStringLiteral("Tara_COD"),
                                           QStringLiteral("Tara_DESC"), typed, result);
        break;
    case L::CodVamal: {
        // The tariff request depends on the invoice's date, so the key is asked for at the moment
        // of the check. One request serves both lookup arguments.
        const QDate date = m_invoiceContext.invoice().Document_Data;
        const lookup::LookupRequest tariff = lookup::tariffRequest(date, L::CodVamal, L::Preferinte);
        found = lookup::CheckTypedCode(g, change, tariff, tariff, result);
        break;
    }
    default:
        // Other columns are accepted at once and leave the message untouched.
        return true;
    }
    // Sent whether or not the code was found, so result may be a description, an error or empty.
    m_invoiceContext.message(result);
    return found;
}

// The line read once, its arithmetic applied, written back once.
void InvoiceLinesGrid::afterCellUpdate(int row, int column)
{
    const ui::LineCells before = readLine(row);
    // A line with fewer cells than L::Count cannot be indexed by the column constants, so it is
    // left as it is.
    if (before.size() < L::Count)
        return;
    // The arithmetic works on the snapshot and needs the edited column to know which values
    // follow; writeLine receives both the old and the new cells.
    writeLine(row, before, followInvoiceLineEdit(before, column));
}

// Every missing required column says so, in order; then a zero quantity; a line that passes
// takes the mode of lines typed by hand and its unit price (the invoice's key comes with the
// header row).
bool InvoiceLinesGrid::beforeRowUpdate(int row)
{
    const ui::LineCells before = readLine(row);
    // Unlike a cell edit, an incomplete read here refuses the row, because none of the checks
    // could be made on it.
    if (before.size() < L::Count)
        return false;
    const QStringList missing = missingLineFields(before);
    // missingLineFields has already judged the values, so an empty QVariant is passed just to
    // raise the message for each caption. Two missing columns give two messages.
    for (const QString& caption : missing)
        ui::CheckRequired(QVariant(), caption, ui::ShowRequiredMessage);
    // Leaving here keeps the zero-quantity message from adding to the ones already shown.
    if (!missing.isEmpty())
        return false;
    if (zeroQuantity(before)) {
        ui::MessageBox::show(QStringLiteral("Cantiatea trebuie sa fie diferita de zero"), ui::MessageBox::titleError(),
                             ui::MessageBox::Icon::Error);
        return false;
    }
    // Written only after both checks pass, so a refused line keeps the cells the user typed.
    writeLine(row, before, settledLine(before, m_invoiceContext.handMode()));
    return true;
}

} // namespace tarvix::invoices
