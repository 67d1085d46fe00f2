#include "DeliveryLinesGrid.h"

#include "DeliveryHeaderPanel.h"

#include "deliveries/logic/DeliveryColumns.h"
#include "deliveries/logic/ConsumptionPreparation.h"
#include "deliveries/logic/DeliveryLineRules.h"
#include "deliveries/logic/DeliveryLookups.h"
#include "deliveries/logic/DeliveryProcedures.h"
#include "lookup/LookupCellCode.h"
#include "lookup/logic/LookupRequest.h"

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

#include <QCheckBox>
#include <QLineEdit>
#include "firmui/FirmLinesContext.h"

namespace tarvix {

namespace {

using L = deliveries::DeliveryLine::Column;

const char* const kDeliveryQuantityFormat = "##,##0.0000";
const char* const kDeliveryPriceFormat = "##,##0.000000";

// The shown columns of the lines grid; every other column is hidden and locked.
const ui::LinesGridColumn kLineColumns[] = {
    {L::Pozitia, "Poz.", 500, Qt::AlignHCenter, nullptr, false},
    {L::Comanda, "Comanda", 1700, Qt::AlignLeft, nullptr, false},
    {L::CodMaPf, "Cod PF / Material", 1800, Qt::AlignLeft, nullptr, false},
    {L::TaraOrigine, "Tara", 600, Qt::AlignLeft, nullptr, false},
    {L::Preferinte, "Pref", 500, Qt::AlignLeft, nullptr, true},
    {L::CodVamal, "Cod Vamal", 1400, Qt::AlignLeft, nullptr, false},
    {L::Denumire, "Denumire", 2000, Qt::AlignLeft, nullptr, false},
    {L::CantitateSupl, "Cantitate", 1500, Qt::AlignRight, kDeliveryQuantityFormat, false},
    {L::UmSupl, "UM", 800, Qt::AlignLeft, nullptr, false},
    {L::PretUnitar, "Pret Unitar", 1500, Qt::AlignRight, kDeliveryPriceFormat, false},
    {L::ValoareValuta, "Valoare Valuta", 1500, Qt::AlignRight, kDeliveryQuantityFormat, false},
    {L::Denumire1, "Denumire straina", 2000, Qt::AlignLeft, nullptr, false},
};

bool headerTicked(const DeliveryHeaderPanel& header, const char* name)
{
    const QCheckBox* box = header.check(QString::fromLatin1(name));
    return box && box->isChecked();
}

// The article of a line: a finished product when the delivery yields them; otherwise a stock
// article, of any regime when the firm's own goods are consumed, else of the regime the
// delivery's regime takes (3151: entries under 5100; a code ending in 00 sets no regime, its
// closing takes stock outside any suspensive operation).
lookup::LookupRequest deliveryArticleRequest(const db::Dialect& dialect, const DeliveryHeaderPanel& header,
                                             const QString& typed, bool narrowed)
{
    const bool finishedProducts = headerTicked(header, "GEN_Check_PF");
    QStringList regimes;
    if (!finishedProducts && !headerTicked(header, "OP_Check_Consum_RO"))
        ui::silently([&] { regimes = deliveries::stockRegimesOf(FirmWindow::commonDatabase(), header.regime()); });
    return deliveries::deliveryArticleLookup(dialect, finishedProducts, regimes, typed, narrowed);
}

const ui::DocumentLines::Columns kSharedColumns{
    L::CodMaPf, L::UmSupl, L::Raport, L::CodVamal, {L::CodMaPf, L::TaraOrigine, L::Preferinte, L::CodVamal}};

} // namespace

DeliveryLinesGrid::DeliveryLinesGrid(QWidget* window, Context context)
    : ui::DocumentLines(window,
                        firmLinesContext(context.mode, context.saveHeader, context.message, &ArticleUnits::offered),
                        kSharedColumns, QRect(120, 4200, 11655, 3735)),
      m_header(context.header),
      m_mode(context.mode)
{
    ui::DataGrid* g = grid();
    g->setDeleteQuestion(QStringLiteral("Stergeti inregistrarea ?"));
    g->events().beforeDelete = [this](int) {
        if (m_mode() != EditorMode::View)
            return true;
        ui::MessageBox::show(QStringLiteral("Nu se poate sterge"));
        return false;
    };
    connect(g, &ui::DataGrid::currentCellChanged, this, [this, g](int row, int, int previousRow, int) {
        // The price is per base unit: its caption names the line's.
        if (previousRow < 0 || row < 0 || row == previousRow || g->fieldCount() < L::Count)
            return;
        ui::GridColumn price = g->column(L::PretUnitar);
        price.caption = QStringLiteral("Pret Unitar/ ") + g->cellText(row, L::Um);
        g->setColumn(L::PretUnitar, price);
    });
}

DeliveryLinesGrid::~DeliveryLinesGrid() = default;

void DeliveryLinesGrid::setUp()
{
    readFreeUnits();
    const EditorMode mode = m_mode();
    // Lines are added and deleted while a delivery is added or modified; a closed one keeps
    // its lines, and view mode stores nothing.
    const bool addDelete = mode == EditorMode::Modify || mode == EditorMode::Add;
    ui::DataGrid& g = *grid();
    g.setAllowUpdate(mode != EditorMode::View);
    g.setAllowAddNew(addDelete);
    g.setAllowDelete(addDelete);
    ui::setUpLinesColumns(g, L::Count, kLineColumns, [&](const ui::LinesGridColumn& c, ui::GridColumn& column) {
        column.foreColor = ui::kRequiredColumnColor;
        if (mode != EditorMode::View && columns().lookups.contains(c.column))
            column.button = ui::GridButton::Edge;
        if (c.column == L::UmSupl)
            column.dropDown = units()->list();
    });
}

void DeliveryLinesGrid::refreshFooters(const deliveries::DeliveryRecords::Totals& totals)
{
    ui::setFooterTotals(*grid(), {{L::CantitateSupl, totals.quantity}, {L::ValoareValuta, totals.value}});
}

// The header of a new delivery could not be stored as its lines were entered: the focus goes
// back to the header.
void DeliveryLinesGrid::headerNotStored()
{
    if (QWidget* first = m_header->firstField())
        first->setFocus();
}

bool DeliveryLinesGrid::checkCode(ui::GridCellChange& change)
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
        found = lookup::CheckTypedCode(g, change, deliveryArticleRequest(firm, *m_header, typed, true),
                                       deliveryArticleRequest(firm, *m_header, typed, false), result);
        break;
    }
    case L::TaraOrigine:
        found = lookup::CheckTypedListCode(g, change, common, QStringLiteral("Tari"), QStringLiteral("Tara_COD"),
                                           QStringLiteral("Tara_DESC"), typed, result);
        break;
    case L::Preferinte:
        found = lookup::CheckTypedListCode(g, change, common, QStringLiteral("Preferinte"), QStringLiteral("Pref_COD"),
                                           QStringLiteral("Pref_DESC"), typed, result);
        break;
    case L::CodVamal: {
        const QDate date = m_header->documentDate();
        const lookup::LookupRequest tariff = lookup::tariffRequest(date, L::CodVamal, L::Preferinte);
        found = lookup::CheckTypedCode(g, change, tariff, tariff, result);
        break;
    }
    default:
        return true;
    }
    context().message(result);
    return found;
}

// The line is read once, follows the edited column by its rules (DeliveryLineRules) and is
// written back once. After an article its tariff code is checked again at the document date
// (the lookup writes that cell) and its labour price is offered.
void DeliveryLinesGrid::afterCellUpdate(int row, int column)
{
    const ui::LineCells before = readLine(row);
    if (before.size() < L::Count)
        return;
    std::optional<Decimal> labour;
    if (column == L::CodMaPf) {
        if (!missing(before[L::CodVamal]))
            recheckTariff(row);
        labour = labourPrice(before[L::CodMaPf]);
    }
    deliveries::DeliveryLineValues line = deliveries::DeliveryLineValues::read(before);
    const deliveries::DeliveryLineValues read = line;
    deliveries::followLineEdit(line, column, labour);
    ui::LineCells after = before;
    line.writeChanges(after, read);
    writeLine(row, before, after);
}

// The labour price of the article for the recipient at the document date (none when it cannot
// be read).
std::optional<Decimal> DeliveryLinesGrid::labourPrice(const QVariant& article) const
{
    const QString code = article.toString();
    const QDate date = m_header->documentDate();
    std::optional<Decimal> price;
    if (!code.isEmpty() && date.isValid())
        ui::silently([&] {
            price = deliveries::labourPrice(firmDatabase(), code, date, m_header->recipient());
        });
    return price;
}

// Before a line is stored: the shown columns from the article to the unit, then the position,
// are required; the first missing one is named and the line stays.
bool DeliveryLinesGrid::beforeRowUpdate(int row)
{
    ui::DataGrid& g = *grid();
    for (int column = L::CodMaPf; column <= L::UmSupl; ++column) {
        if (g.isFieldHidden(column))
            continue;
        if (ui::CheckRequired(g.cellValue(row, column), g.caption(column), ui::ShowRequiredMessage))
            return false;
    }
    return !ui::CheckRequired(g.cellValue(row, L::Pozitia), g.caption(L::Pozitia), ui::ShowRequiredMessage);
}

} // namespace tarvix
