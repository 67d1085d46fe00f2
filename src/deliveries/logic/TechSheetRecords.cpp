#include "TechSheetRecords.h"

#include "TechSheets.h"

#include "database/TransactionGuard.h"
#include "core/Decimal.h"

namespace tarvix::deliveries {

QStringList TechSheetRecords::headerFields()
{
    return {QStringLiteral("Cod_PF"),     QStringLiteral("Data_Intocmirii"),     QStringLiteral("Nr_Unitati_Pe_Fisa"),
            QStringLiteral("Versiunea"),  QStringLiteral("Cheltuieli_Estimate"), QStringLiteral("Moneda"),
            QStringLiteral("Consum_Brut")};
}

QStringList TechSheetRecords::lineFields()
{
    return {QStringLiteral("Cod_PF"),       QStringLiteral("Cod_MA"),
            QStringLiteral("Denumire_MA"),  QStringLiteral("Cantitate_Inclusa"),
            QStringLiteral("UM_MA"),        QStringLiteral("Rata"),
            QStringLiteral("Consum_Unitar")};
}

TechSheetRecords TechSheetRecords::open(const db::Database& firm, const QString& productCode)
{
    const QStringList product{QStringLiteral("Cod_PF")};
    db::RecordSetOptions header;
    header.sql = QStringLiteral("SELECT %1 FROM Fisa_PF_Antet WHERE Cod_PF = ?").arg(headerFields().join(u", "));
    header.params = {productCode};
    header.table = QStringLiteral("Fisa_PF_Antet");
    header.keyColumns = product;

    db::RecordSetOptions lines;
    lines.sql = QStringLiteral("SELECT %1 FROM Fisa_PF_Continut").arg(lineFields().join(u", "));
    lines.table = QStringLiteral("Fisa_PF_Continut");
    lines.keyColumns = {QStringLiteral("Cod_PF"), QStringLiteral("Cod_MA")};
    lines.lockedColumns = {QStringLiteral("Cod_PF")};
    lines.orderBy = {{QStringLiteral("Cod_MA"), false}};

    TechSheetRecords records;
    records.header = db::RecordSet::open(firm, header);
    records.lines = db::RecordSet::openLines(firm, lines, records.header.get(), product, product);
    return records;
}

void TechSheetRecords::addNewSheet(const QDate& today) const
{
    header->addNew();
    header->setValue(ConsumBrut, 0);
    header->setValue(DataIntocmirii, today);
    header->setValue(NrUnitatiPeFisa, 1);
}

db::ResultSet TechSheetRecords::productsWithoutSheet(const db::Database& firm)
{
    return deliveries::productsWithoutSheet(firm);
}

db::ResultSet TechSheetRecords::productsWithSheet(const db::Database& firm)
{
    return deliveries::productsWithSheet(firm);
}

db::ResultSet TechSheetRecords::sheetProduct(const db::Database& firm, const QString& productCode)
{
    return firm.query(QStringLiteral("SELECT Cod_PF FROM Fisa_PF_Antet WHERE Cod_PF = ?"), {productCode});
}

void TechSheetRecords::deleteSheet(const db::Database& firm, const QString& productCode)
{
    db::TransactionGuard transaction(firm);
    deliveries::deleteSheet(firm, db::TechSheetKey{productCode});
    transaction.commit();
}

bool techSheetUnitsAccepted(const std::optional<Decimal>& units)
{
    return !units || units->sign() > 0;
}

bool techSheetQuantityAccepted(const std::optional<Decimal>& quantity)
{
    return !quantity || quantity->sign() >= 0;
}

bool techSheetRateAccepted(const std::optional<Decimal>& rate)
{
    return !rate || (rate->sign() > 0 && *rate <= Decimal(100));
}

} // namespace tarvix::deliveries
