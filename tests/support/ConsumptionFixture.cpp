#include "ConsumptionFixture.h"

#include "database/DbValue.h"
#include "database/procedures/ProcedureRegistry.h"
#include "deliveries/logic/ConsumptionProcedures.h"

namespace tarvix::test {

QVariant decimalValue(const QString& text)
{
    if (text.isEmpty())
        return QVariant();
    return Decimal::fromString(text)->toVariant();
}

ConsumptionFixture::ConsumptionFixture(db::Engine engine) : DeliveryFixture(engine)
{
}

db::EntryLineKey ConsumptionFixture::addStock(const QString& number, const QDate& documentDate,
                                              const QDate& declarationDate, int position, const QString& material,
                                              const QString& quantity) const
{
    const db::EntryKey entry{number, documentDate, QStringLiteral("M1"), QStringLiteral("MA")};
    const db::SqlCondition where = entry.condition();
    if (firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Magazie_Antet") + where.where(), where.params).toInt() == 0)
        firm.exec(QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                                 "Cod_Furnizor, DV_Numar, DV_Data, Regim, Validat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                  {number, documentDate, entry.Cod_Magazie, entry.Cod_Intrare, "F1", QStringLiteral("DV-") + number,
                   declarationDate, "51"});
    firm.exec(QStringLiteral("INSERT INTO Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                             "Document_Pozitia, Art_DV, Cod_MA_PF, UM, Raport, Cantitate_Supl, Cantitate, "
                             "Cantitate_ramasa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)"),
              {number, documentDate, entry.Cod_Magazie, entry.Cod_Intrare, position, position, material, "KG",
               decimalValue(quantity), decimalValue(quantity), decimalValue(quantity)});
    db::EntryLineKey line;
    static_cast<db::EntryKey&>(line) = entry;
    line.Document_Pozitia = position;
    return line;
}

void ConsumptionFixture::addNeed(const QString& product, const QString& material, const QString& net,
                                 const QString& waste, bool wholeUnits, const QString& rate,
                                 const db::DeliveryKey& key) const
{
    QVariantList values = key.condition().params;
    values += QVariantList{product,
                           "S",
                           material,
                           material + QStringLiteral(" denumire"),
                           "KG",
                           wholeUnits ? 1 : 0,
                           decimalValue(rate),
                           decimalValue(net),
                           decimalValue(waste)};
    firm.exec(QStringLiteral("INSERT INTO Iesiri_Necesar (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                             "Cod_Intrare_Sursa, PF_Obtinut_Cod_MA_PF, Necesar_Tip, Necesar_Cod_MA_PF, "
                             "Necesar_Denumire, Necesar_UM, Unitar, Necesar_Rata, Necesar_Cantitate, "
                             "Necesar_Cantitate_Rebuturi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              values);
}

void ConsumptionFixture::makeFilter(const db::DeliveryKey& key) const
{
    const db::ProcedureRegistry& registry = db::ProcedureRegistry::instance();
    const QVariantList keyValues = key.condition().params;
    registry.call(firm, deliveries::consumption::implicitFilter, keyValues + QVariantList{1, "3151"});
    registry.call(firm, deliveries::consumption::writeFilter, keyValues + QVariantList{0, QVariant()});
}

QString ConsumptionFixture::remaining(const db::EntryLineKey& line) const
{
    const db::SqlCondition where = line.condition();
    return shortNumber(
        firm.scalar(QStringLiteral("SELECT Cantitate_ramasa FROM Magazie_Continut") + where.where(), where.params));
}

QStringList ConsumptionFixture::consumption(const db::DeliveryKey& key) const
{
    const db::SqlCondition where = key.condition();
    const db::ResultSet rows =
        firm.query(QStringLiteral("SELECT Consum_Document_Numar, Consum_Document_Pozitia, Consum_Cantitate, "
                                  "Consum_Cantitate_Rebuturi, Cantitate_Inainte FROM Iesiri_Consum")
                       + where.where() + QStringLiteral(" ORDER BY ID"),
                   where.params);
    QStringList out;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const Decimal net = Decimal::fromVariant(rows.value(i, 2)).value_or(Decimal());
        const Decimal waste = Decimal::fromVariant(rows.value(i, 3)).value_or(Decimal());
        out << QStringLiteral("%1/%2 %3 %4 %5 %6")
                   .arg(rows.value(i, 0).toString(), rows.value(i, 1).toString(), (net + waste).toShortString(),
                        shortNumber(rows.value(i, 2)), shortNumber(rows.value(i, 3)), shortNumber(rows.value(i, 4)));
    }
    return out;
}

int ConsumptionFixture::validated(const db::DeliveryKey& key) const
{
    const db::SqlCondition where = key.condition();
    return firm.scalar(QStringLiteral("SELECT Validat FROM Iesiri_Antet") + where.where(), where.params).toInt();
}

int ConsumptionFixture::quantityAnomalies() const
{
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM DiferenteConsum")).toInt();
}

} // namespace tarvix::test
