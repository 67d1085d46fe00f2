/*
 * Decides which stock a delivery may consume and how much of each material it needs, and stores
 * both in the firm database. ensureConsumptionFilter and ensureMaterialNeed look first for what is
 * stored and generate inside one transaction. The filter is made in two steps whose order matters:
 * the implicit rows first, then the condition built from the rows. The need is deleted before it
 * is written again, either from the technological sheets or from the delivery's own lines. The
 * steps share no state in memory; they meet in the tables, through the delivery key.
 */
#include "ConsumptionPreparation.h"

#include "ConsumptionFilter.h"
#include "ConsumptionRules.h"

#include "core/Decimal.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/TransactionGuard.h"

namespace tarvix::deliveries {

using db::Database;
using db::DbError;
using db::DeliveryKey;

namespace {

// The order is that of the first four columns in both INSERT statements below, which bind by
// position.
QVariantList keyParams(const DeliveryKey& key)
{
    return {key.Document_Numar, key.Document_Data, key.Cod_Magazie_Sursa, key.Cod_Intrare_Sursa};
}

// A null flag counts as not set, and any number other than zero, -1 included, as set.
bool flagSet(const QVariant& value)
{
    return !db::DbValue::isNull(value) && value.toInt() != 0;
}

// The fallback covers both a null and a value that cannot be read as a decimal, so callers get a
// usable number in either case.
Decimal decimalOr(const QVariant& value, const Decimal& otherwise)
{
    if (db::DbValue::isNull(value))
        return otherwise;
    return Decimal::fromVariant(value).value_or(otherwise);
}

// Implicit is the literal 1 in the statement and not a parameter. That mark is what lets
// writeImplicitFilter find and replace these rows later without touching the user's.
void insertFilterRow(const Database& firm, const DeliveryKey& key, const QString& table, const QString& field,
                     const QString& kind, const QString& sign, const QString& value, bool domestic)
{
    QVariantList values = keyParams(key);
    values += QVariantList{field, table, kind, sign, value, domestic ? 1 : 0};
    firm.exec(QStringLiteral("INSERT INTO Iesiri_Filtru_Antet (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                             "Cod_Intrare_Sursa, FieldName, TableName, FieldType, Implicit, Semn, Valoare, "
                             "Consum_Marfuri_RO) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)"),
              values);
}

// Clears the need of the whole delivery, for every product, so a generator that calls it must
// write all the rows again.
void deleteNeed(const Database& firm, const DeliveryKey& key)
{
    const db::SqlCondition where = key.condition();
    firm.exec(QStringLiteral("DELETE FROM Iesiri_Necesar") + where.where(), where.params);
}

// One row of Iesiri_Necesar before it is written. The name and unit stay QVariant so that a null
// read from the source is written as a null and not as empty text.
struct NeedSourceRow {
    QString product;
    Decimal products;
    int obtainsWaste = 0;
    QString type;
    QString material;
    QVariant name;
    QVariant unit;
    bool wholeUnits = false;
    Decimal rate;
    MaterialNeed need;
};

// Writes the need as the caller worked it out; only the quantity per unit is rounded here, to 12
// decimals, so that one third is stored as 0.333333333333. The values must keep the order of the
// column list.
void insertNeed(const Database& firm, const DeliveryKey& key, const NeedSourceRow& row)
{
    QVariantList values = keyParams(key);
    values += QVariantList{row.product,
                           row.products.toVariant(),
                           row.obtainsWaste,
                           row.type,
                           row.material,
                           row.name,
                           row.unit,
                           row.wholeUnits ? 1 : 0,
                           row.rate.toVariant(),
                           row.need.net.toVariant(),
                           row.need.waste.toVariant(),
                           row.need.perUnit.round(12, Decimal::Rounding::HalfEven).toVariant()};
    firm.exec(QStringLiteral("INSERT INTO Iesiri_Necesar (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                             "Cod_Intrare_Sursa, PF_Obtinut_Cod_MA_PF, PF_Cantitate_Obtinuta, Obtinere_Deseuri, "
                             "Necesar_Tip, Necesar_Cod_MA_PF, Necesar_Denumire, Necesar_UM, Unitar, Necesar_Rata, "
                             "Necesar_Cantitate, Necesar_Cantitate_Rebuturi, Necesar_Pe_Unitar) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              values);
}

} // namespace

DeliveryPreparationFlags deliveryPreparationFlags(const Database& firm, const DeliveryKey& key)
{
    const db::SqlCondition where = key.condition();
    const db::ResultSet rs =
        firm.query(QStringLiteral("SELECT Op_Vamala, Consum_Marfuri_Interne, Consuma_Op_Suspensiva, "
                                  "Obtinere_PF, Regim FROM Iesiri_Antet")
                       + where.where(),
                   where.params);
    if (rs.isEmpty())
        throw DbError(QStringLiteral("Iesirea %1 nu exista.").arg(key.Document_Numar));
    // The values fill the struct by position, so the SELECT list must keep the order of its
    // members. A null Regim becomes an empty string.
    return {flagSet(rs.value(0, 0)), flagSet(rs.value(0, 1)), flagSet(rs.value(0, 2)), flagSet(rs.value(0, 3)),
            rs.value(0, 4).toString()};
}

bool ensureConsumptionFilter(const Database& firm, const DeliveryKey& key, const DeliveryPreparationFlags& flags,
                             bool writeCondition, const std::function<void()>& beforeGenerating)
{
    // An existing filter is kept as it is, even if the header flags have changed since it was
    // written.
    if (hasConsumptionFilter(firm, key))
        return true;
    // Called before the transaction begins, so an exception thrown by the callback leaves nothing
    // to undo.
    if (beforeGenerating)
        beforeGenerating();
    // Which implicit filter, and with which customs-operation flag: all three flags take the
    // filter with domestic goods; a delivery that consumes suspensive stock passes its customs
    // operation flag; any other passes none.
    const bool all = flags.customsOperation && flags.domesticGoods && flags.consumesSuspensive;
    // When all three flags are set this is true as well, so the import rows then also ask for an
    // import declaration. With the customs and suspensive flags but no domestic goods, only the
    // import part is written, with that same row.
    const bool customs = flags.consumesSuspensive && flags.customsOperation;
    db::TransactionGuard transaction(firm);
    writeImplicitFilter(firm, key, customs, flags.regime, all);
    // Without this step the stored condition stays as it was. If it is empty, hasConsumptionFilter
    // still answers no, and the next call replaces the implicit rows again.
    if (writeCondition)
        writeConsumptionFilter(firm, key, flags.domesticGoods);
    transaction.commit();
    return false;
}

// The result tells whether a need existed on entry, so it is also true after an existing need has
// been made again. beforeGenerating belongs to the missing need alone and is not called on
// regeneration.
bool ensureMaterialNeed(const Database& firm, const DeliveryKey& key, bool obtainsProducts,
                        const std::function<bool()>& regenerate, const std::function<void()>& beforeGenerating)
{
    const bool existed = hasMaterialNeed(firm, key);
    if (existed) {
        // With no callback to ask, the existing need is kept.
        if (!regenerate || !regenerate())
            return true;
    } else if (beforeGenerating) {
        beforeGenerating();
    }
    // Both generators delete the old rows before they insert new ones; the transaction keeps the
    // old need in place if an insert or a unit conversion fails halfway.
    db::TransactionGuard transaction(firm);
    if (obtainsProducts)
        generateProductNeed(firm, key);
    else
        generateReturnNeed(firm, key);
    transaction.commit();
    return existed;
}

bool hasConsumptionFilter(const Database& firm, const DeliveryKey& key)
{
    const db::SqlCondition where = key.condition();
    const QVariant stored =
        firm.scalar(QStringLiteral("SELECT Filtru_Consum FROM Iesiri_Antet") + where.where(), where.params);
    // A condition of blanks alone counts as missing. Text without rows is not enough either, hence
    // the count that follows.
    if (db::DbValue::isNull(stored) || stored.toString().trimmed().isEmpty())
        return false;
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Filtru_Antet") + where.where(), where.params).toInt()
        > 0;
}

void writeImplicitFilter(const Database& firm, const DeliveryKey& key, bool customsOperation, const QString& regime,
                         bool domesticPart)
{
    const db::SqlCondition where = key.condition();
    // Rows whose Implicit is null or 0 are the user's and remain; the rest are removed so that a
    // second call does not double them.
    firm.exec(QStringLiteral("DELETE FROM Iesiri_Filtru_Antet") + where.where()
                  + QStringLiteral(" AND Implicit IS NOT NULL AND Implicit <> 0"),
              where.params);
    const QString antet = QStringLiteral("Magazie_Antet");
    const QString continut = QStringLiteral("Magazie_Continut");
    const QString text = QStringLiteral("Text");
    const QString number = QStringLiteral("Number");
    // The first pass writes the import part and the second the domestic one, told apart by
    // Consum_Marfuri_RO. For regime 3151 with a customs operation, and 5100 the only listed code
    // beginning with 51, the import part has six rows: three common ones, two for the regimes and
    // one for DV_Numar. The domestic part adds four.
    for (const bool domestic : {false, true}) {
        if (domestic && !domesticPart)
            break;
        insertFilterRow(firm, key, antet, QStringLiteral("Cod_Magazie"), text, QStringLiteral("="),
                        key.Cod_Magazie_Sursa, domestic);
        insertFilterRow(firm, key, antet, QStringLiteral("Cod_Intrare"), text, QStringLiteral("="),
                        key.Cod_Intrare_Sursa, domestic);
        insertFilterRow(firm, key, continut, QStringLiteral("Cantitate_ramasa"), number, QStringLiteral(">"),
                        QStringLiteral("0"), domestic);
        if (domestic) {
            insertFilterRow(firm, key, antet, QStringLiteral("OP_SUSPENSIVA"), number, QStringLiteral("="),
                            QStringLiteral("0"), domestic);
            // The domestic part takes neither the regime rows nor the import declaration row
            // below.
            continue;
        }
        for (const QString& r : stockRegimesOf(firm, regime))
            insertFilterRow(firm, key, antet, QStringLiteral("Regim"), text, QStringLiteral("="), r, domestic);
        // Never written together with regime rows, since stockRegimesOf returns none for this
        // kind.
        if (stockRegimeOf(regime).kind == StockRegime::Kind::OutsideSuspensive)
            insertFilterRow(firm, key, antet, QStringLiteral("OP_SUSPENSIVA"), number, QStringLiteral("="),
                            QStringLiteral("0"), domestic);
        // The operator and the word NULL are stored as text in Semn and Valoare, like those of the
        // other rows.
        if (customsOperation)
            insertFilterRow(firm, key, antet, QStringLiteral("DV_Numar"), text, QStringLiteral("IS NOT"),
                            QStringLiteral("NULL"), domestic);
    }
}

QStringList stockRegimesOf(const Database& db, const QString& procedure)
{
    const StockRegime stock = stockRegimeOf(procedure);
    // Returns before the query, so the regime list is read only when codes have to be matched
    // against it.
    if (stock.kind != StockRegime::Kind::BeginsWith)
        return {};
    const db::ResultSet rs = db.query(QStringLiteral("SELECT Regim_COD FROM Regimuri ORDER BY Regim_COD"));
    QStringList codes;
    for (int i = 0; i < rs.rowCount(); ++i)
        codes << rs.value(i, 0).toString();
    return stock.regimesOf(codes);
}

// The rows are read back from the table, so the user's own rows count along with the implicit
// ones, and changes not yet saved do not.
WrittenFilter writeConsumptionFilter(const Database& firm, const DeliveryKey& key, bool domesticGoods)
{
    const ConsumptionFilter filter = buildConsumptionFilter(firm, consumptionFilterRows(firm, key), domesticGoods);
    const db::SqlCondition where = key.condition();
    // The condition's placeholder stands in SET, ahead of those in WHERE, so its value must come
    // first in the list.
    QVariantList params = {filter.isEmpty() ? QVariant() : QVariant(filter.text)};
    params += where.params;
    firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Filtru_Consum = ?") + where.where(), params);
    return {filter.text, admittedStockRows(firm, filter)};
}

bool hasMaterialNeed(const Database& firm, const DeliveryKey& key)
{
    const db::SqlCondition where = key.condition();
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Necesar") + where.where(), where.params).toInt() > 0;
}

int generateProductNeed(const Database& firm, const DeliveryKey& key)
{
    deleteNeed(firm, key);
    const db::SqlCondition where = key.condition(QStringLiteral("n"));
    // The inner joins drop a product without a sheet, which productsWithoutNeed can then report.
    // The left joins keep a material that has no MA_PF record or no unit factor, with nulls in
    // columns 11 and 12. Values are read by position below, so a change to the SELECT list shifts
    // them.
    const db::ResultSet rs = firm.query(
        QStringLiteral("SELECT n.Cod_MA_PF, n.Cantitate, n.Obtinere_Deseuri, c.Cod_MA, c.Denumire_MA, c.UM_MA, "
                       "c.Cantitate_Inclusa, c.Rata, c.Consum_Unitar, a.Nr_Unitati_Pe_Fisa, a.Consum_Brut, m.UM, "
                       "u.Raport FROM Antet_Necesar n JOIN Fisa_PF_Antet a ON a.Cod_PF = n.Cod_MA_PF "
                       "JOIN Fisa_PF_Continut c ON c.Cod_PF = a.Cod_PF "
                       "LEFT JOIN MA_PF m ON m.Cod_MA_PF = c.Cod_MA "
                       "LEFT JOIN UM_MA_PF u ON u.Cod_MA_PF = c.Cod_MA AND u.UM = c.UM_MA")
            + where.where() + QStringLiteral(" ORDER BY n.Pozitia, c.Cod_MA"),
        where.params);
    int written = 0;
    for (int i = 0; i < rs.rowCount(); ++i) {
        const Decimal products = decimalOr(rs.value(i, 1), Decimal());
        // A line without a positive quantity, or a material without a quantity on the sheet, gets
        // no need row and is not counted.
        if (products <= Decimal() || db::DbValue::isNull(rs.value(i, 6)))
            continue;
        NeedSourceRow row;
        row.product = rs.value(i, 0).toString();
        row.products = products;
        row.obtainsWaste = flagSet(rs.value(i, 2)) ? 1 : 0;
        row.type = QStringLiteral("F");
        row.material = rs.value(i, 3).toString();
        row.name = rs.value(i, 4);
        row.wholeUnits = flagSet(rs.value(i, 8));
        // A sheet line without a rate is taken at 100, the rate generateReturnNeed also uses.
        row.rate = decimalOr(rs.value(i, 7), Decimal(100));
        // The stock is kept in the material's base unit (MA_PF.UM): a sheet in another unit of
        // the material is converted by that unit's factor, or the need is refused.
        const QString sheetUnit = rs.value(i, 5).toString().trimmed();
        const QString baseUnit = rs.value(i, 11).toString().trimmed();
        // Units are compared without regard to case or outer blanks, so "kg" and "KG " are the
        // same. When either is missing there is nothing to compare, and the quantity is taken as
        // already in the base unit.
        const bool inBaseUnit =
            sheetUnit.isEmpty() || baseUnit.isEmpty() || sheetUnit.compare(baseUnit, Qt::CaseInsensitive) == 0;
        const std::optional<Decimal> factor =
            db::DbValue::isNull(rs.value(i, 12)) ? std::nullopt : Decimal::fromVariant(rs.value(i, 12));
        const std::optional<Decimal> included =
            sheetQuantityInBaseUnit(decimalOr(rs.value(i, 6), Decimal()), inBaseUnit, factor);
        // By now the old need is deleted and earlier rows may be written, so a caller that wants
        // the old need kept on this error needs a transaction around the call, as in
        // ensureMaterialNeed.
        if (!included)
            throw DbError(QStringLiteral("Fisa tehnologica a produsului %1 da materialul %2 in %3, iar stocul lui "
                                         "este in %4: adaugati la material UM %3 cu raportul ei fata de %4.")
                              .arg(row.product, row.material, sheetUnit, baseUnit));
        // The unit must go with the converted quantity: a sheet in G for a material kept in KG is
        // written with KG.
        row.unit = inBaseUnit ? rs.value(i, 5) : rs.value(i, 11);
        // A missing number of units per sheet counts as 1.
        row.need = sheetMaterialNeed(products, *included, decimalOr(rs.value(i, 9), Decimal(1)), row.rate,
                                     flagSet(rs.value(i, 10)), row.wholeUnits, row.obtainsWaste != 0);
        insertNeed(firm, key, row);
        ++written;
    }
    return written;
}

// Works without sheets: product and material are the same code, so each line with an article and a
// positive quantity gives one row. The type is R here, where generateProductNeed writes F.
int generateReturnNeed(const Database& firm, const DeliveryKey& key)
{
    deleteNeed(firm, key);
    const db::SqlCondition where = key.condition();
    const db::ResultSet rs = firm.query(QStringLiteral("SELECT Cod_MA_PF, Cantitate, Obtinere_Deseuri, Denumire, UM "
                                                       "FROM Antet_Necesar")
                                            + where.where() + QStringLiteral(" ORDER BY Pozitia"),
                                        where.params);
    int written = 0;
    for (int i = 0; i < rs.rowCount(); ++i) {
        const Decimal quantity = decimalOr(rs.value(i, 1), Decimal());
        if (quantity <= Decimal() || db::DbValue::isNull(rs.value(i, 0)))
            continue;
        NeedSourceRow row;
        row.product = rs.value(i, 0).toString();
        row.products = quantity;
        row.obtainsWaste = flagSet(rs.value(i, 2)) ? 1 : 0;
        row.type = QStringLiteral("R");
        row.material = row.product;
        row.name = rs.value(i, 3);
        row.unit = rs.value(i, 4);
        row.rate = Decimal(100);
        // Net quantity, no waste, and one unit per unit. Half-even rounding to 6 decimals turns
        // 1.2345665 into 1.234566 and 1.2345675 into 1.234568, while row.products keeps the
        // unrounded quantity.
        row.need = {quantity.round(6, Decimal::Rounding::HalfEven), Decimal(), Decimal(1)};
        insertNeed(firm, key, row);
        ++written;
    }
    return written;
}

// Lines and need rows are matched by article code within the delivery, not by line position: if
// two lines have the same article, one need row covers both.
db::ResultSet productsWithoutNeed(const Database& firm, const DeliveryKey& key)
{
    const db::SqlCondition where = key.condition(QStringLiteral("n"));
    return firm.query(QStringLiteral("SELECT n.Document_Numar, n.Document_Data, n.Cod_MA_PF, n.Denumire, n.Cantitate, "
                                     "n.UM FROM Antet_Necesar n")
                          + where.where()
                          + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Iesiri_Necesar r WHERE "
                                           "r.Document_Numar = n.Document_Numar AND r.Document_Data = n.Document_Data "
                                           "AND r.Cod_Magazie_Sursa = n.Cod_Magazie_Sursa "
                                           "AND r.Cod_Intrare_Sursa = n.Cod_Intrare_Sursa "
                                           "AND r.PF_Obtinut_Cod_MA_PF = n.Cod_MA_PF) ORDER BY n.Pozitia"),
                      where.params);
}

} // namespace tarvix::deliveries
