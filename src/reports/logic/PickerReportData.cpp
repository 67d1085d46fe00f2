/*
 * Turns the positional parameters of a picker report into a document key and reads the rows which
 * that key selects. Each registered procedure pairs one of the fixed SELECT texts with a key
 * condition and a sort order, and rowsUnder joins the three into one query. The conditions are
 * built for the alias h, which is the header table in every SELECT here, so a condition can be
 * combined with entry or delivery texts without change. The procedures keep no state and leave
 * their parameter list as it was.
 */
#include "PickerReportData.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/Dialect.h"
#include "database/DocumentKeys.h"
#include "database/procedures/ProcedureRegistry.h"

namespace tarvix::reports {

using db::Database;
using db::DbValue;
using db::ResultSet;

namespace {

// Null becomes empty text, so a missing key part is compared as an empty value. A parameter list
// that is too short ends the same way, because QVariantList::value gives an invalid variant past
// the end.
QString pickerText(const QVariant& value)
{
    return DbValue::isNull(value) ? QString() : value.toString();
}

// A key's date: a date or its ISO text; a missing or unreadable one matches no row.
QDate pickerDate(const QVariant& value)
{
    // The typed values are taken before the text route, so a real date never depends on how a
    // variant is written as text.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // The first ten characters are the date part of ISO text: "2024-03-05T10:20:00" gives
    // 2024-03-05. Text that cannot be read gives an invalid date instead of an error.
    return DbValue::isNull(value) ? QDate() : QDate::fromString(value.toString().trimmed().left(10), Qt::ISODate);
}

// The SELECT texts end without a WHERE, so the condition's text has to bring that keyword and its
// leading space. The order is pasted into the SQL as it stands and must be fixed text; key values
// travel as bound parameters.
ResultSet rowsUnder(const Database& db, const QString& select, const db::SqlCondition& where, const QString& order)
{
    return db.query(select + where.where() + QStringLiteral(" ORDER BY ") + order, where.params);
}

// Header and line are joined on all four key columns, since a number and date alone could also
// pair lines with the header of another warehouse or entry code. The join is an inner one: an
// entry without lines gives no row.
const QString kEntryLines = QStringLiteral(
    "SELECT h.Document_Numar, h.Document_Data, h.Cod_Magazie, h.Cod_Intrare, h.Cod_Furnizor, h.Cod_Vama, "
    "h.Fel_Import, h.DV_Numar, h.DV_Data, h.Moneda, h.Doc_Transport, l.Document_Pozitia, l.Art_DV, l.Cod_MA_PF, "
    "l.Denumire, l.Cod_Vamal, l.Tara_Origine, l.UM_Supl, l.Cantitate_Supl, l.UM, l.Cantitate, l.Valoare_Valuta, "
    "l.Brut, l.Net, l.Colete, l.Cantitate_ramasa FROM Magazie_Antet h JOIN Magazie_Continut l ON "
    "l.Document_Numar = h.Document_Numar AND l.Document_Data = h.Document_Data AND l.Cod_Magazie = h.Cod_Magazie "
    "AND l.Cod_Intrare = h.Cod_Intrare");

// Same scheme as the entry lines, but the key uses the source warehouse and source entry code of
// the delivery.
const QString kDeliveryLines = QStringLiteral(
    "SELECT h.Document_Numar, h.Document_Data, h.Cod_Magazie_Sursa, h.Cod_Intrare_Sursa, h.Cod_Destinatar, "
    "h.DV_Numar, h.DV_Data, h.Cod_vama, h.Moneda, l.Pozitia, l.Cod_MA_PF, l.Denumire, l.Cod_Vamal, l.UM_Supl, "
    "l.Cantitate_Supl, l.UM, l.Cantitate, l.Pret_unitar, l.Valoare_Valuta FROM Iesiri_Antet h JOIN Iesiri_Continut "
    "l ON l.Document_Numar = h.Document_Numar AND l.Document_Data = h.Document_Data AND l.Cod_Magazie_Sursa = "
    "h.Cod_Magazie_Sursa AND l.Cod_Intrare_Sursa = h.Cod_Intrare_Sursa");

// Consumption rows hang on the delivery header, not on a delivered line; the product they belong
// to is told by PF_Obtinut_Cod_MA_PF.
const QString kDeliveryConsumption = QStringLiteral(
    "SELECT h.Document_Numar, h.Document_Data, h.Cod_Magazie_Sursa, h.Cod_Intrare_Sursa, h.DV_Numar, h.DV_Data, "
    "h.Cod_vama, c.PF_Obtinut_Cod_MA_PF, c.Consum_Cod_MA_PF, c.Consum_Denumire, c.Consum_UM, c.Consum_Cantitate, "
    "c.Consum_Cantitate_Rebuturi, c.Consum_Document_Numar, c.Consum_Document_Data, c.Consum_Document_Pozitia, "
    "c.Consum_DV_Numar, c.Consum_DV_Data, c.Consum_Art_DV FROM Iesiri_Antet h JOIN Iesiri_Consum c ON "
    "c.Document_Numar = h.Document_Numar AND c.Document_Data = h.Document_Data AND c.Cod_Magazie_Sursa = "
    "h.Cod_Magazie_Sursa AND c.Cod_Intrare_Sursa = h.Cod_Intrare_Sursa");

// The declaration group of the 7 values Cod_Vama, Cod_Furnizor, Fel_Import, DV_Data, Moneda,
// Doc_Transport, DV_Numar, as every reader of a group selects it (DvGroupKey::condition).
db::SqlCondition groupCondition(const db::Dialect& dialect, const QVariantList& params)
{
    // The key is filled by position, so this order must stay that of the report's parameters: the
    // date is the fourth value and the declaration number comes last, after currency and transport
    // document.
    db::DvGroupKey group{pickerText(params.value(0)), pickerText(params.value(1)), pickerText(params.value(2)),
                         pickerDate(params.value(3)), pickerText(params.value(4)), pickerText(params.value(5)),
                         pickerText(params.value(6))};
    return group.condition(dialect, QStringLiteral("h"));
}

// Parameters are number, date, warehouse and entry code, in that order.
db::SqlCondition entryCondition(const QVariantList& params)
{
    return db::EntryKey{pickerText(params.value(0)), pickerDate(params.value(1)), pickerText(params.value(2)),
                        pickerText(params.value(3))}
        .condition(QStringLiteral("h"));
}

// Same order as for an entry, with the source warehouse and source entry code in the last two
// places.
db::SqlCondition deliveryCondition(const QVariantList& params)
{
    return db::DeliveryKey{pickerText(params.value(0)), pickerDate(params.value(1)), pickerText(params.value(2)),
                           pickerText(params.value(3))}
        .condition(QStringLiteral("h"));
}

// An export declaration: its number, date and customs office (a missing office is the empty one).
db::SqlCondition exportDeclarationCondition(const QVariantList& params)
{
    // This key has no warehouse or entry code, so it can select several deliveries at once; the
    // procedures that use it therefore sort by document first.
    return db::DeclarationKey{pickerText(params.value(0)), pickerDate(params.value(1)), pickerText(params.value(2))}
        .condition(QStringLiteral("h"));
}

} // namespace

// The number given with each name matches the count of values its condition reads from the
// parameters.
void registerPickerReportProcedures(db::ProcedureRegistry& registry)
{
    registry.add(QStringLiteral("REP_Intrari_DV_Coduri"), 7, [](const Database& firm, QVariantList& params) {
        return rowsUnder(firm, kEntryLines, groupCondition(firm.dialect(), params),
                         QStringLiteral("l.Cod_Vamal, h.Document_Data, h.Document_Numar, l.Document_Pozitia"));
    });
    // Same rows as the procedure above. Warehouse and entry code join the sort so that two entries
    // sharing a number and date do not mix their lines.
    registry.add(QStringLiteral("REP_Intrari_DV_Documente"), 7, [](const Database& firm, QVariantList& params) {
        return rowsUnder(firm, kEntryLines, groupCondition(firm.dialect(), params),
                         QStringLiteral("h.Document_Data, h.Document_Numar, h.Cod_Magazie, h.Cod_Intrare, "
                                        "l.Document_Pozitia"));
    });
    registry.add(QStringLiteral("REP_Intrari_Document"), 4, [](const Database& firm, QVariantList& params) {
        return rowsUnder(firm, kEntryLines, entryCondition(params), QStringLiteral("l.Document_Pozitia"));
    });
    registry.add(QStringLiteral("REP_Iesiri_Document"), 4, [](const Database& firm, QVariantList& params) {
        return rowsUnder(firm, kDeliveryLines, deliveryCondition(params), QStringLiteral("l.Pozitia"));
    });
    // The row ID ends the sort, which fixes the order of rows that take the same material from the
    // same source document.
    registry.add(QStringLiteral("REP_Iesiri_Consum"), 4, [](const Database& firm, QVariantList& params) {
        return rowsUnder(firm, kDeliveryConsumption, deliveryCondition(params),
                         QStringLiteral("c.Consum_Cod_MA_PF, c.Consum_Document_Data, c.Consum_Document_Numar, c.ID"));
    });
    registry.add(QStringLiteral("REP_Iesiri_DVE"), 3, [](const Database& firm, QVariantList& params) {
        return rowsUnder(firm, kDeliveryLines, exportDeclarationCondition(params),
                         QStringLiteral("h.Document_Data, h.Document_Numar, l.Pozitia"));
    });
    registry.add(QStringLiteral("REP_Iesiri_DVE_Consum"), 3, [](const Database& firm, QVariantList& params) {
        return rowsUnder(firm, kDeliveryConsumption, exportDeclarationCondition(params),
                         QStringLiteral("h.Document_Data, h.Document_Numar, c.Consum_Cod_MA_PF, c.ID"));
    });
}

} // namespace tarvix::reports
