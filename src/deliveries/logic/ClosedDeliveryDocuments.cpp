/*
 * Turns a closed delivery into follow-up documents: an entry in another warehouse, or a new open
 * delivery holding its waste. Both paths first check the state of the closed delivery, then write
 * the new header, then read the source rows and insert one target line for each. Values bind by
 * position, with the target's key values first, so the lists built here and the column lists in
 * the SQL must change together. Nothing here opens a transaction: a failure midway leaves what was
 * already written unless the caller rolls back.
 */
#include "ClosedDeliveryDocuments.h"

#include "DeliveryProcedures.h"

#include "core/BaseQuantity.h"
#include "core/Decimal.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/Dialect.h"

namespace tarvix::deliveries {

using db::Database;
using db::DbError;
using db::DeliveryKey;

namespace {

void requireClosed(const Database& firm, const DeliveryKey& key)
{
    if (!deliveryValidated(firm, key))
        throw DbError(QStringLiteral("Iesirea %1 din %2 nu este inchisa.")
                          .arg(key.Document_Numar, key.Document_Data.toString(QStringLiteral("dd.MM.yyyy"))));
}

// Null and values that do not read as a number both become 0, so a total that comes back Null can
// be compared like any other.
Decimal decimalOf(const QVariant& value)
{
    if (db::DbValue::isNull(value))
        return {};
    return Decimal::fromVariant(value).value_or(Decimal());
}

// Only the test trims: blank text becomes Null, while text with content keeps its outer spaces.
QVariant orNull(const QString& text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

db::EntryKey transferToOtherRegime(const Database& firm, const DeliveryKey& key, const RegimeTransfer& to)
{
    requireClosed(firm, key);
    // Both values are part of the entry's key, so a blank one is refused before the DELETE below
    // runs.
    if (to.warehouse.trimmed().isEmpty() || to.goodsKind.trimmed().isEmpty())
        throw DbError(QStringLiteral("Iesirea nu are magazia si felul marfii de destinatie."));
    const db::SqlCondition where = key.condition();
    const db::ResultSet header = firm.query(QStringLiteral("SELECT Regim, DV_Numar, DV_Data, Moneda, Curs_Schimb, "
                                                           "Cod_Destinatar, Fel_Import, Fel_Op FROM Iesiri_Antet")
                                                + where.where(),
                                            where.params);
    // Trimmed first because the length decides what is written: 5351 has four characters and
    // becomes 53, a regime of another length is kept whole, and a blank one becomes Null.
    const QString regime = header.value(0, 0).toString().trimmed();
    const db::EntryKey entry{key.Document_Numar, key.Document_Data, to.warehouse, to.goodsKind};
    const db::SqlCondition entryWhere = entry.condition();
    // An earlier transfer to the same destination has this same key, so its header is removed
    // before the INSERT writes the new one.
    firm.exec(QStringLiteral("DELETE FROM Magazie_Antet") + entryWhere.where(), entryWhere.params);
    // The condition's values open the list, so they must keep the order Document_Numar,
    // Document_Data, Cod_Magazie, Cod_Intrare that both INSERTs below begin with.
    QVariantList values = entryWhere.params;
    // Follows the column list of the INSERT, not that of the SELECT: column 5, the delivery's
    // recipient, becomes Cod_Furnizor, and columns 1 and 2 come after column 6.
    values += QVariantList{orNull(to.customsOffice),
                           header.value(0, 5),
                           header.value(0, 6),
                           header.value(0, 1),
                           header.value(0, 2),
                           header.value(0, 7),
                           orNull(regime.size() == 4 ? regime.left(2) : regime),
                           header.value(0, 3),
                           header.value(0, 4),
                           orNull(to.transportDocument)};
    // The 14 markers take the 4 key values and the 10 above; the literals set OP_SUSPENSIVA to 1
    // and Validat to 0, so the entry starts out not validated.
    firm.exec(QStringLiteral(
                  "INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                  "Cod_Vama, Cod_Furnizor, Fel_Import, DV_Numar, DV_Data, Fel_Op, Regim, Moneda, Curs_Schimb, "
                  "Doc_Transport, OP_SUSPENSIVA, Validat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0)"),
              values);
    const db::ResultSet lines = firm.query(
        QStringLiteral("SELECT Pozitia, Cod_MA_PF, Tara_Origine, Preferinte, Cod_Vamal, Denumire, UM_Supl, Raport, "
                       "Cantitate_Supl, Cantitate, UM, Valoare_Valuta, Denumire_1 FROM Iesiri_Continut")
            + where.where() + QStringLiteral(" ORDER BY Pozitia"),
        where.params);
    for (int i = 0; i < lines.rowCount(); ++i) {
        // A Null supplementary quantity reads as 0 here, which leaves the line without a unit
        // price. The base quantity below tests the stored value instead, so it stays Null when
        // both quantities are Null.
        const Decimal supplementary = decimalOf(lines.value(i, 8));
        // The entry line's base quantity and stock: the delivery line's base quantity, or the
        // rule's figure where the line kept none.
        const QVariant base = !db::DbValue::isNull(lines.value(i, 9)) || db::DbValue::isNull(lines.value(i, 8))
            ? lines.value(i, 9)
            : baseQuantity(Decimal::fromVariant(lines.value(i, 7)), supplementary).toVariant();
        const Decimal value = decimalOf(lines.value(i, 11));
        // The price is per supplementary unit, to six decimals: a value of 2 over a quantity of 3
        // gives 0.666667. A zero quantity gives Null, which avoids dividing by zero.
        const QVariant unitPrice = supplementary.isZero()
            ? QVariant()
            : value.divide(supplementary, 6, Decimal::Rounding::HalfAwayFromZero).toVariant();
        QVariantList line = entryWhere.params;
        // Pozitia fills both Document_Pozitia and Art_DV, and the base quantity fills both
        // Cantitate and Cantitate_ramasa, so the new line starts with its whole quantity
        // remaining.
        line += QVariantList{lines.value(i, 0),  lines.value(i, 0), lines.value(i, 1),  lines.value(i, 2),
                             lines.value(i, 3),  lines.value(i, 4), lines.value(i, 5),  lines.value(i, 6),
                             lines.value(i, 7),  lines.value(i, 8), base,              base,
                             lines.value(i, 10), unitPrice,         lines.value(i, 11), lines.value(i, 12)};
        firm.exec(
            QStringLiteral("INSERT INTO Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                           "Document_Pozitia, Art_DV, Cod_MA_PF, Tara_Origine, Preferinte, Cod_Vamal, Denumire, "
                           "UM_Supl, Raport, Cantitate_Supl, Cantitate, Cantitate_ramasa, UM, PretUnitar_Valuta, "
                           "Valoare_Valuta, Denumire_EN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?)"),
            line);
    }
    return entry;
}

bool closedDeliveryHasWaste(const Database& firm, const DeliveryKey& key)
{
    // An open delivery answers false and raises no error, so a caller that must tell "open" from
    // "no waste" has to check the closing itself.
    if (!deliveryValidated(firm, key))
        return false;
    const db::SqlCondition where = key.condition();
    return decimalOf(
               firm.scalar(QStringLiteral("SELECT %1 FROM Iesiri_Consum")
                                   .arg(firm.dialect().exactSum(QStringLiteral("Consum_Cantitate_Rebuturi")))
                               + where.where(),
                           where.params))
        > Decimal();
}

void createWasteDelivery(const Database& firm, const DeliveryKey& closed, const DeliveryKey& newKey,
                       const WasteOperation& operation)
{
    // Has to come before the waste test: that test also says false for an open delivery, which
    // would then be reported as having no waste.
    requireClosed(firm, closed);
    if (!closedDeliveryHasWaste(firm, closed))
        throw DbError(QStringLiteral("Iesirea %1 nu are deseuri.").arg(closed.Document_Numar));
    if (deliverySaved(firm, newKey))
        throw DbError(QStringLiteral("Exista deja iesirea: %1 din: %2")
                          .arg(newKey.Document_Numar, newKey.Document_Data.toString(QStringLiteral("dd.MM.yyyy"))));
    const db::SqlCondition where = closed.condition();
    // Bound in three groups: the new key and the three operation values fill the seven markers of
    // the SELECT list, and the closed delivery's key comes last for the WHERE. Swapping the keys
    // would read from the wrong header.
    QVariantList values = newKey.condition().params;
    values += QVariantList{orNull(operation.kind), orNull(operation.operation), orNull(operation.regime)};
    values += where.params;
    // The new delivery names the closed one, whose closing already took the waste from the
    // stock: closing the new one takes nothing more.
    firm.exec(QStringLiteral("INSERT INTO Iesiri_Antet (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                             "Cod_Intrare_Sursa, Fel_Import, Fel_Op, Regim, Op_Vamala, Obtinere_PF, Transf_Alt_Regim, "
                             "Obtinere_Deseuri, Operatiune_cu_Incasare, Consum_Marfuri_Interne, Consuma_Op_Suspensiva, "
                             "Cod_Destinatar, Moneda, Curs_Schimb, Validat, Deseuri_Din_Numar, Deseuri_Din_Data) "
                             "SELECT ?, ?, ?, ?, ?, ?, ?, 1, 0, 0, 0, 0, 0, 1, Cod_Destinatar, Moneda, Curs_Schimb, 0, "
                             "Document_Numar, Document_Data FROM Iesiri_Antet")
                  + where.where(),
              values);
    // Grouping is by material code alone, so MIN picks one name, unit and customs code where the
    // rows differ. The LEFT JOIN keeps a material that has no row in MA_PF, with a Null customs
    // code, and HAVING drops materials whose waste adds up to 0.
    const db::ResultSet waste =
        firm.query(QStringLiteral("SELECT k.Consum_Cod_MA_PF, MIN(k.Consum_Denumire), MIN(k.Consum_UM), "
                                  "%1, MIN(m.Cod_Vamal) FROM Iesiri_Consum k "
                                  "LEFT JOIN MA_PF m ON m.Cod_MA_PF = k.Consum_Cod_MA_PF")
                           .arg(firm.dialect().exactSum(QStringLiteral("k.Consum_Cantitate_Rebuturi")))
                       + closed.condition(QStringLiteral("k")).where()
                       + QStringLiteral(" GROUP BY k.Consum_Cod_MA_PF HAVING SUM(k.Consum_Cantitate_Rebuturi) > 0 "
                                        "ORDER BY k.Consum_Cod_MA_PF"),
                   where.params);
    for (int i = 0; i < waste.rowCount(); ++i) {
        // Ties go to the even digit: 0.1234565 becomes 0.123456.
        const QVariant quantity = decimalOf(waste.value(i, 3)).round(6, Decimal::Rounding::HalfEven).toVariant();
        QVariantList line = newKey.condition().params;
        // Quantity and unit are each bound twice, for the supplementary pair and the base pair,
        // which agrees with the literal 1 for Raport. Positions count from 1 in material code
        // order.
        line += QVariantList{i + 1,    waste.value(i, 0), waste.value(i, 4), waste.value(i, 1),
                             quantity, waste.value(i, 2), quantity,          waste.value(i, 2)};
        firm.exec(QStringLiteral("INSERT INTO Iesiri_Continut (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                                 "Cod_Intrare_Sursa, Pozitia, Cod_MA_PF, Cod_Vamal, Denumire, Cantitate_Supl, UM_Supl, "
                                 "Raport, Cantitate, UM, Pret_unitar, Valoare_Valuta) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, 0, 0)"),
                  line);
    }
}

} // namespace tarvix::deliveries
