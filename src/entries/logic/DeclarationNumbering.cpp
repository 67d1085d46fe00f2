/*
 * Gives a declaration group its number and date, provided the entries that already carry them
 * agree in a fixed table of header fields. That table drives the SELECT lists, the comparison and
 * the column positions, so its order is shared by every function here. Values are normalised by
 * field kind before comparison, while differences report them in readable form. Numbering takes a
 * lock, reads the group and the outside entries, checks every member, then writes with a single
 * UPDATE; it opens no transaction itself, so the caller's must span all of it.
 */
#include "DeclarationNumbering.h"

#include "core/TextFold.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/Dialect.h"
#include "database/EngineDialect.h"

#include <QDateTime>

namespace tarvix::entries {

using db::DbError;
using db::DbValue;

namespace {

enum class FieldKind { Text, Date, Flag };

// The name serves both as the column in the SQL and as the field label in a reported difference;
// the kind picks the comparison.
struct AgreeingField {
    const char* name;
    FieldKind kind;
};

// Position matters: entry f is column f of the queries and value f of the caller's list, so a
// reordering here must be matched by whoever builds that list.
constexpr AgreeingField kAgreeingFields[] = {
    {"Cod_Vama", FieldKind::Text},      {"Provenienta", FieldKind::Text},
    {"Cod_Furnizor", FieldKind::Text},  {"Fel_Import", FieldKind::Text},
    {"Fel_Op", FieldKind::Text},        {"Regim", FieldKind::Text},
    {"Termen", FieldKind::Date},        {"SG_Numar", FieldKind::Text},
    {"SG_Data", FieldKind::Date},       {"Moneda", FieldKind::Text},
    {"Doc_Transport", FieldKind::Text}, {"Incoterms_COD", FieldKind::Text},
    {"Incoterms_Loc", FieldKind::Text}, {"CumulPeDoc", FieldKind::Flag},
    {"CF_Garant", FieldKind::Text},     {"RESTITUIRE_TOTALA", FieldKind::Flag},
};

// Accepts real dates as well as dates stored as text; null or unreadable text gives an invalid
// date, which then compares as missing.
QDate dateOf(const QVariant& value)
{
    if (DbValue::isNull(value))
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    for (const QString& format :
         {QStringLiteral("yyyy-MM-dd"), QStringLiteral("d.M.yyyy"), QStringLiteral("d/M/yyyy")}) {
        // Only the year-first format is cut to 10 characters, which drops a time part: "2024-03-05
        // 00:00:00" is read as 2024-03-05. The other formats must match the whole text.
        const QDate date = QDate::fromString(format.startsWith(QLatin1Char('y')) ? text.left(10) : text, format);
        if (date.isValid())
            return date;
    }
    return {};
}

// A value as the rule compares it.
QVariant comparable(const QVariant& value, FieldKind kind)
{
    switch (kind) {
    case FieldKind::Text: // as the parts of a declaration group compare (DvGroupKey)
        return DbValue::isNull(value) ? QString() : TextFold::fold(db::DvGroupKey::part(value.toString()));
    case FieldKind::Date: {
        const QDate date = dateOf(value);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case FieldKind::Flag:
        // A flag is set when it is not 0 (older data wrote -1 for yes).
        return int(!DbValue::isNull(value) && value.toInt() != 0);
    }
    return {};
}

// The value shown for a field: texts as they are, dates as dates, flags as 0 or 1.
QVariant shown(const QVariant& value, FieldKind kind)
{
    // Text is shown unfolded, so the user sees it as stored even though the comparison ignores
    // case.
    if (kind == FieldKind::Text)
        return DbValue::isNull(value) ? QVariant(QString()) : QVariant(value.toString());
    return comparable(value, kind);
}

QString fieldList()
{
    return declarationFields().join(QStringLiteral(", "));
}

} // namespace

const QStringList& declarationFields()
{
    static const QStringList names = [] {
        QStringList list;
        for (const AgreeingField& f : kAgreeingFields)
            list << QString::fromLatin1(f.name);
        return list;
    }();
    return names;
}

QList<DeclarationDifference> declarationDifferences(const db::ResultSet& existing, const QVariantList& current)
{
    QList<DeclarationDifference> differences;
    for (int f = 0; f < int(std::size(kAgreeingFields)); ++f) {
        const FieldKind kind = kAgreeingFields[f].kind;
        // A list shorter than the table yields an invalid value here, which compares as a missing
        // one.
        const QVariant mine = comparable(current.value(f), kind);
        QVariantList seen;
        for (int row = 0; row < existing.rowCount(); ++row) {
            const QVariant theirs = comparable(existing.value(row, f), kind);
            // Repeats are judged on the normalised value: against a current "RON", existing "EUR",
            // "eur" and "USD" give two differences, the first showing the spelling of the row met
            // first.
            if (theirs == mine || seen.contains(theirs))
                continue;
            seen << theirs;
            differences.append({QString::fromLatin1(kAgreeingFields[f].name), shown(existing.value(row, f), kind),
                                shown(current.value(f), kind)});
        }
    }
    return differences;
}

void lockDeclarationNumber(const db::Database& firm, const QString& number, const QDate& date)
{
    // The separator character keeps number and date apart in the lock name, and the ISO form makes
    // the same date always give the same name.
    firm.engineDialect().lockUntilTransactionEnds(
        firm, kDeclarationNumberLockKind,
        TextFold::fold(db::DvGroupKey::part(number)) + QChar(0x1f) + date.toString(Qt::ISODate),
        QStringLiteral("numarul declaratiei vamale %1 din %2").arg(number, date.toString(QStringLiteral("dd.MM.yyyy"))));
}

QList<DeclarationDifference> verifyDeclarationNumber(const db::Database& firm, const QString& number, const QDate& date,
                                                     const QVariantList& current)
{
    // No lock is taken and no entry is left out, so the answer holds only for the moment of
    // reading; setDeclarationNumber checks again under its lock.
    const db::ResultSet existing =
        firm.query(QStringLiteral("SELECT %1 FROM Magazie_Antet WHERE DV_Numar = ? AND DV_Data = ?").arg(fieldList()),
                   {number, date});
    return declarationDifferences(existing, current);
}

// Rule: a group takes a declaration's number only when its entries agree with the entries that
// already carry that number and date (declarationDifferences); a validated entry keeps its number.
void setDeclarationNumber(const db::Database& firm, const db::DvGroupKey& group, const QString& number,
                          const QDate& date)
{
    if (number.trimmed().isEmpty() || !date.isValid())
        throw DbError(QStringLiteral("Lipseste numarul sau data declaratiei."));
    // Must precede both reads below: entries read before the lock was granted could miss a number
    // another workstation has just written.
    lockDeclarationNumber(firm, number, date);
    const db::SqlCondition where = group.condition(firm.dialect());
    const db::ResultSet members = firm.query(
        QStringLiteral("SELECT %1, Validat, DV_Numar, DV_Data FROM Magazie_Antet WHERE ").arg(fieldList()) + where.sql,
        where.params);
    // With 16 agreeing fields, Validat is column 16, DV_Numar 17 and DV_Data 18, as the SELECT
    // above appends them.
    const int validatedColumn = int(std::size(kAgreeingFields));
    // The number and date the group already carries are no change: nothing to refuse or write.
    const auto carries = [&](int row) {
        const QVariant held = members.value(row, validatedColumn + 1);
        return !DbValue::isNull(held) && held.toString() == number
               && DbValue::toDate(members.value(row, validatedColumn + 2)) == date;
    };
    // A group without entries also leaves this true, so the function returns without writing or
    // throwing.
    bool unchanged = true;
    for (int row = 0; row < members.rowCount() && unchanged; ++row)
        unchanged = carries(row);
    if (unchanged)
        return;
    // Parameters follow the order of the placeholders: number and date first, then those of the
    // group condition.
    QVariantList otherParams = {number, date};
    otherParams += where.params;
    // The group's own entries are excluded, since some may already carry the number. A condition
    // that comes out NULL on a row counts as false through COALESCE, so that row is still compared
    // as an outside entry; a bare NOT would drop it.
    const db::ResultSet others =
        firm.query(QStringLiteral("SELECT %1 FROM Magazie_Antet WHERE DV_Numar = ? AND DV_Data = ? AND NOT COALESCE(")
                           .arg(fieldList())
                       + where.sql + QStringLiteral(", FALSE)"),
                   otherParams);
    for (int row = 0; row < members.rowCount(); ++row) {
        const QVariant validated = members.value(row, validatedColumn);
        // A validated entry that already carries this number and date does not block the others of
        // its group.
        if (!DbValue::isNull(validated) && validated.toInt() != 0 && !carries(row))
            throw DbError(QStringLiteral("Declaratia are intrari validate: numarul si data lor nu se mai pot schimba."));
        QVariantList values;
        for (int f = 0; f < validatedColumn; ++f)
            values << members.value(row, f);
        // With no outside entries there is nothing to differ from, so a number not yet used
        // passes. Every throw comes before the UPDATE, so a refusal writes nothing.
        if (!declarationDifferences(others, values).isEmpty())
            throw DbError(QStringLiteral("Exista deja DV: %1  din : %2\r\nCu diferente care nu se accepta !")
                              .arg(number, date.toString(QStringLiteral("dd.MM.yyyy"))));
    }
    QVariantList params = {number, date};
    params += where.params;
    firm.exec(QStringLiteral("UPDATE Magazie_Antet SET DV_Numar = ?, DV_Data = ? WHERE ") + where.sql, params);
}

} // namespace tarvix::entries
