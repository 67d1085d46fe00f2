#include "ExemptionLinesGrid.h"

#include "firmui/FirmLinesContext.h"
#include "lookup/LookupCellCode.h"
#include "lookup/logic/LookupRequest.h"
#include "reference/logic/ArticleUnits.h"
#include "stock/logic/ExemptionRecords.h"
#include "widgets/DataGrid.h"
#include "widgets/DocumentLinesGrid.h"
#include "widgets/Guarded.h"

namespace tarvix {

namespace {

using XL = stock::ExemptionLine::Column;

constexpr int kExemptionLineCount = XL::ValoareValuta + 1;
const char* const kExemptionAmountFormat = "##,##0.0000";

const ui::LinesGridColumn kExemptionLineColumns[] = {
    {XL::Pozitia, "Poz", 500, Qt::AlignLeft, nullptr, false},
    {XL::CodVamal, "Cod Vamal", 1400, Qt::AlignLeft, nullptr, false},
    {XL::Descriere, "Denumire", 3500, Qt::AlignLeft, nullptr, false},
    {XL::Cantitate, "Cantitate", 1800, Qt::AlignRight, kExemptionAmountFormat, false},
    {XL::UM, "UM", 500, Qt::AlignLeft, nullptr, false},
    {XL::ValoareValuta, "Valoare Valuta", 2000, Qt::AlignRight, kExemptionAmountFormat, false},
};

} // namespace

ExemptionLinesGrid::ExemptionLinesGrid(QWidget* window, Context context)
    : ui::DocumentLines(window,
                        firmLinesContext(context.mode, context.saveHeader, context.message, &ArticleUnits::offered),
                        {-1, -1, -1, XL::CodVamal, {XL::CodVamal}}, QRect(360, 2040, 10815, 5895)),
      m_mode(std::move(context.mode)),
      m_invoiceDate(std::move(context.invoiceDate))
{
    grid()->setObjectName(QStringLiteral("GridScutire"));
    grid()->setDeleteQuestion(QStringLiteral("Stergeti inregistrarea ?"));
}

void ExemptionLinesGrid::setUp()
{
    const bool editing = m_mode() != EditorMode::View;
    ui::DataGrid& g = *grid();
    g.setAllowUpdate(editing);
    g.setAllowAddNew(editing);
    g.setAllowDelete(editing);
    ui::setUpLinesColumns(g, kExemptionLineCount, kExemptionLineColumns,
                          [&](const ui::LinesGridColumn& c, ui::GridColumn& column) {
                              column.foreColor = 0x00FF0000;
                              if (editing && c.column == XL::CodVamal)
                                  column.button = ui::GridButton::Edge;
                          });
    showTotal();
}

void ExemptionLinesGrid::showTotal()
{
    Decimal total;
    ui::silently([&] { total = stock::ExemptionRecords::totalValue(lines()); });
    ui::setFooterTotals(*grid(), {{XL::ValoareValuta, total}});
}

// The code completed, then looked up at the invoice's date; the update goes on whatever the
// tariff says, with the code the lookup or the pick list gave, or the one typed.
bool ExemptionLinesGrid::checkCode(ui::GridCellChange& change)
{
    if (change.column != XL::CodVamal)
        return true;
    change.newValue = lookup::tariffLookupCode(change.newValue.toString());
    const QDate date = m_invoiceDate();
    QString result;
    if (!date.isValid()) {
        context().message(QStringLiteral("Data facturii lipseste: codul nu a fost verificat"));
        return true;
    }
    ui::silently([&] {
        lookup::CheckTypedCode(*grid(), change, lookup::tariffRequest(date, XL::CodVamal), lookup::tariffRequest(date, XL::CodVamal), result);
    });
    context().message(result);
    return true;
}

} // namespace tarvix
