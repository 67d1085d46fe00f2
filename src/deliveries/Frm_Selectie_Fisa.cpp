/*
 * Fills the shared record picker with the products that have a technological sheet. The base
 * window handles the list and buttons and calls back here to read rows, open a sheet, word the
 * delete question and delete. The product code links these calls.
 */
#include "Frm_Selectie_Fisa.h"

#include "deliveries/logic/TechSheetRecords.h"
#include "deliveries/logic/TechSheetRequest.h"

#include "widgets/LookupCombo.h"
#include "widgets/WindowRegistry.h"

namespace tarvix {

namespace {

const QString kSheetProductLabel = QStringLiteral("Cod produs Finit");

} // namespace

Frm_Selectie_Fisa::Frm_Selectie_Fisa(QWidget* parent)
    : RecordPickerWindow({QStringLiteral("Frm_Selectie_Fisa"), QStringLiteral("Selectie Fisa Produs Finit"),
                          QStringLiteral("TDBSelectieCodProdus"), QStringLiteral("CmdDeschide"),
                          {QStringLiteral("Cod Produs"), QStringLiteral("Denumire produs")}, {2000, 3500},
                          kSheetProductLabel, kSheetProductLabel},
                         parent)
{
}

// The request's flag chooses between deleting and opening.
void Frm_Selectie_Fisa::apply(const Request& request)
{
    showFor(request.forDelete);
}

db::ResultSet Frm_Selectie_Fisa::readRows(const db::Database& firm) const
{
    return deliveries::TechSheetRecords::productsWithSheet(firm);
}

void Frm_Selectie_Fisa::openRecord(const QString& code)
{
    ui::WindowRegistry::instance().open(TechSheetRequest{EditorMode::Modify, code});
}

QString Frm_Selectie_Fisa::deleteQuestion(const QString& code) const
{
    // valueRow() can be negative when the value matches no row; the name is then left empty and
    // the question shows the code alone. Column 1 holds the product name.
    const int row = list()->valueRow();
    const QString name = row >= 0 ? list()->list()->index(row, 1).data(Qt::EditRole).toString() : QString();
    return QStringLiteral("Stergeti fisa pentru produsul ? \r\n") + code + QStringLiteral(" - ") + name;
}

void Frm_Selectie_Fisa::deleteRecord(const db::Database& firm, const QString& code) const
{
    deliveries::TechSheetRecords::deleteSheet(firm, code);
}

} // namespace tarvix
