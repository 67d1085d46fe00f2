/*
 * Turns the filter rows of a delivery into one SQL condition over the stock join, in two parallel
 * forms: one with markers and bound values, one with literals for storing and comparing. Rows are
 * sorted, each is checked against the code lists and made into a term, terms are combined into an
 * import part and a domestic part, and the parts are joined. Markers and values must be appended
 * in the same order at every stage. At closing the filter is rebuilt from its rows and has to
 * match the stored text exactly.
 */
#include "ConsumptionFilter.h"
#include "database/Dialect.h"

#include "core/Decimal.h"
#include "database/DbError.h"
#include "database/DbValue.h"

#include <QMap>
#include <algorithm>

namespace tarvix::deliveries {

using db::DbError;

namespace {

// A permitted column in the list's own spelling; its kind decides how a row's value is parsed and
// bound.
struct AllowedField {
    QString table;
    QString field;
    QString kind;
};

// The code lists, keyed by their names folded to lower case.
struct FilterCodeLists {
    QMap<QString, AllowedField> fields; // "table.field"
    QMap<QString, QString> signs;       // operator as the list spells it
};

// Lookups ignore case because the keys are lower case, while the values keep the spelling that
// goes into the SQL. Entries that differ only in case share a key, and the one read last wins.
FilterCodeLists readCodeLists(const db::Database& db)
{
    FilterCodeLists lists;
    const db::ResultSet fields = db.query(QStringLiteral("SELECT TableName, FieldName, FieldType FROM Fitru_Campuri"));
    for (int i = 0; i < fields.rowCount(); ++i) {
        const AllowedField f{fields.value(i, 0).toString().trimmed(), fields.value(i, 1).toString().trimmed(),
                             fields.value(i, 2).toString().trimmed()};
        lists.fields.insert((f.table + QLatin1Char('.') + f.field).toLower(), f);
    }
    const db::ResultSet signs = db.query(QStringLiteral("SELECT Semn FROM Semne"));
    for (int i = 0; i < signs.rowCount(); ++i) {
        // Inner runs of spaces are collapsed as well, so "is  not" gets the key "is not" and the
        // value "IS NOT".
        const QString sign = signs.value(i, 0).toString().simplified();
        lists.signs.insert(sign.toLower(), sign.toUpper());
    }
    return lists;
}

// A column name may only be a plain identifier (the code list's own spelling is checked too).
bool plainIdentifier(const QString& name)
{
    // A leading digit is refused here; the check below limits the whole name to ASCII letters,
    // digits and underscores.
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == QLatin1Char('_')))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](QChar c) { return (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('_'); });
}

QString rowName(const ConsumptionFilterRow& row)
{
    return QStringLiteral("%1.%2 %3 %4").arg(row.tableName, row.fieldName, row.sign, row.value);
}

// One row as SQL with its value bound and as its stored form.
struct FilterTerm {
    QString column; // group key: the qualified column
    // Set for "=" only: such terms on one column are ORed together, the others are ANDed.
    bool alternative = false;
    QString sql;
    QVariantList params;
    QList<ConsumptionFilter::ValueKind> kinds;
    QString text;
    bool keepsRowsTakenFrom = true;
    bool readsRemaining = false;
};

FilterTerm termOf(const db::Database& db, const FilterCodeLists& lists, const ConsumptionFilterRow& row)
{
    const auto field =
        lists.fields.constFind((row.tableName.trimmed() + QLatin1Char('.') + row.fieldName.trimmed()).toLower());
    // Table and field are written into the SQL as text, since names cannot be bound, so being
    // listed is not enough: both must also be plain identifiers.
    if (field == lists.fields.constEnd() || !plainIdentifier(field->table) || !plainIdentifier(field->field))
        throw DbError(QStringLiteral("Filtru consum: campul %1.%2 nu este in lista campurilor permise.")
                          .arg(row.tableName, row.fieldName));
    const auto sign = lists.signs.constFind(row.sign.simplified().toLower());
    if (sign == lists.signs.constEnd())
        throw DbError(QStringLiteral("Filtru consum: semnul \"%1\" nu este in lista semnelor permise.").arg(row.sign));

    const db::Dialect& d = db.dialect();
    FilterTerm term;
    // Takes the list's spelling and not the row's, so rows that differ only in case yield the same
    // text and the same group key.
    term.column = field->table + QLatin1Char('.') + field->field;
    term.alternative = *sign == QStringLiteral("=");
    const bool remaining = term.column.compare(QStringLiteral("Magazie_Continut.Cantitate_ramasa"), Qt::CaseInsensitive) == 0;
    const auto threshold = Decimal::fromString(row.value.trimmed());
    // Only "> 0" on the remaining quantity still admits a row after part of it was taken. With ">
    // 5", a row holding 8 is admitted, but once 4 are taken it holds 4 and drops out.
    term.keepsRowsTakenFrom = !remaining || (*sign == QStringLiteral(">") && threshold && threshold->isZero());
    term.readsRemaining = remaining;
    // Returns before the value is looked at: "IS NOT" gives "column IS NOT NULL" with nothing
    // bound, and a value typed in the row is ignored.
    if (sign->startsWith(QStringLiteral("IS"))) {
        term.sql = term.column + QLatin1Char(' ') + *sign + QStringLiteral(" NULL");
        term.text = term.sql;
        return term;
    }
    const QString value = row.value.trimmed();
    if (value.isEmpty())
        throw DbError(QStringLiteral("Filtru consum: lipseste valoarea pentru %1.").arg(rowName(row)));
    QString literal;
    QString placeholder = QStringLiteral("?");
    if (field->kind.compare(QStringLiteral("DateTime"), Qt::CaseInsensitive) == 0) {
        // The first ten characters must be the date. A longer value passes only if the rest,
        // trimmed, starts with 00:00, so a time of 08:30 is refused and not silently cut off.
        const QDate date = QDate::fromString(value.left(10), Qt::ISODate);
        if (!date.isValid() || (value.size() > 10 && !value.mid(10).trimmed().startsWith(QStringLiteral("00:00"))))
            throw DbError(QStringLiteral("Filtru consum: valoarea \"%1\" a campului %2 nu este o data AAAA-LL-ZZ.")
                              .arg(value, field->field));
        term.params << date;
        term.kinds << ConsumptionFilter::ValueKind::Date;
        placeholder = d.asDate(QStringLiteral("?"));
        literal = d.dateLiteral(date);
    } else if (field->kind.compare(QStringLiteral("Number"), Qt::CaseInsensitive) == 0) {
        const auto number = Decimal::fromString(value);
        if (!number)
            throw DbError(QStringLiteral("Filtru consum: valoarea \"%1\" a campului %2 nu este un numar.")
                              .arg(value, field->field));
        term.params << number->toVariant();
        term.kinds << ConsumptionFilter::ValueKind::Number;
        literal = number->toShortString();
    } else {
        term.params << value;
        term.kinds << ConsumptionFilter::ValueKind::Text;
        literal = d.textLiteral(value);
    }
    // The two forms differ only in the value, a marker in one and a literal in the other;
    // comparing texts stands for comparing conditions only while they are built alike.
    term.sql = term.column + QLatin1Char(' ') + *sign + QLatin1Char(' ') + placeholder;
    term.text = term.column + QLatin1Char(' ') + *sign + QLatin1Char(' ') + literal;
    return term;
}

// The terms of one part: the "=" terms of one column ORed, every group ANDed.
ConsumptionFilter partOf(const QList<FilterTerm>& terms)
{
    // Keeps the "=" columns in the order they first appear, which fixes the order of the OR
    // groups.
    QStringList columns;
    QMap<QString, QList<FilterTerm>> alternatives;
    ConsumptionFilter part;
    QStringList sql;
    QStringList text;
    for (const FilterTerm& t : terms) {
        part.keepsRowsTakenFrom = part.keepsRowsTakenFrom && t.keepsRowsTakenFrom;
        // A term on the remaining quantity is never one of alternatives ("=" on it keeps no row
        // taken from): the part requires it.
        part.readsRemaining = part.readsRemaining || t.readsRemaining;
        part.requiresRemaining = part.requiresRemaining || (t.readsRemaining && !t.alternative);
        if (t.alternative) {
            if (!alternatives.contains(t.column))
                columns << t.column;
            alternatives[t.column] << t;
            continue;
        }
        // The parentheses keep each term whole when the pieces are joined with AND and OR.
        sql << QLatin1Char('(') + t.sql + QLatin1Char(')');
        text << QLatin1Char('(') + t.text + QLatin1Char(')');
        part.params += t.params;
        part.kinds += t.kinds;
    }
    // Groups follow the single terms, in the SQL and in the values alike: A = 1, A = 2 and B > 0
    // give "(B > 0) AND (A = 1 OR A = 2)", with 0 bound first, then 1 and 2.
    for (const QString& column : columns) {
        QStringList groupSql;
        QStringList groupText;
        for (const FilterTerm& t : alternatives.value(column)) {
            groupSql << t.sql;
            groupText << t.text;
            part.params += t.params;
            part.kinds += t.kinds;
        }
        sql << QLatin1Char('(') + groupSql.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        text << QLatin1Char('(') + groupText.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    part.sql = sql.join(QStringLiteral(" AND "));
    part.text = text.join(QStringLiteral(" AND "));
    return part;
}

} // namespace

ConsumptionFilter buildConsumptionFilter(const db::Database& db, QList<ConsumptionFilterRow> rows, bool domesticGoods)
{
    // The stored text is compared character by character later, so the order must not depend on
    // how the rows were read. The list is a copy, which leaves the caller's order alone; false
    // sorts before true, putting import rows first.
    std::stable_sort(rows.begin(), rows.end(), [](const ConsumptionFilterRow& a, const ConsumptionFilterRow& b) {
        const auto key = [](const ConsumptionFilterRow& r) {
            return std::make_tuple(r.domestic, r.tableName.toLower(), r.fieldName.toLower(),
                                   r.sign.simplified().toUpper(), r.value.trimmed());
        };
        return key(a) < key(b);
    });
    const FilterCodeLists lists = readCodeLists(db);
    QList<FilterTerm> imported;
    QList<FilterTerm> domestic;
    // Domestic rows are checked even when they end up left out, so an unlisted column in one of
    // them is refused for a delivery that takes no domestic goods too.
    for (const ConsumptionFilterRow& row : rows)
        (row.domestic ? domestic : imported) << termOf(db, lists, row);
    ConsumptionFilter importPart = partOf(imported);
    if (!domesticGoods || domestic.isEmpty())
        return importPart;
    const ConsumptionFilter domesticPart = partOf(domestic);
    // Without import rows the domestic part stands alone, which avoids an empty pair of
    // parentheses in the OR.
    if (importPart.isEmpty())
        return domesticPart;
    ConsumptionFilter both;
    both.sql = QStringLiteral("(%1) OR (%2)").arg(importPart.sql, domesticPart.sql);
    both.text = QStringLiteral("(%1) OR (%2)").arg(importPart.text, domesticPart.text);
    // Import values come first, as their markers do in the joined SQL.
    both.params = importPart.params + domesticPart.params;
    // A stock row may come in through either part, so a guarantee must hold in both, while reading
    // the remaining quantity in one is enough to count. If only the import part has "> 0",
    // readsRemaining is true and requiresRemaining false.
    both.keepsRowsTakenFrom = importPart.keepsRowsTakenFrom && domesticPart.keepsRowsTakenFrom;
    both.readsRemaining = importPart.readsRemaining || domesticPart.readsRemaining;
    both.requiresRemaining = importPart.requiresRemaining && domesticPart.requiresRemaining;
    both.kinds = importPart.kinds + domesticPart.kinds;
    return both;
}

QList<ConsumptionFilterRow> consumptionFilterRows(const db::Database& firm, const db::DeliveryKey& key)
{
    const db::SqlCondition where = key.condition();
    // No ORDER BY is needed for the filter's text, as buildConsumptionFilter sorts the rows
    // itself.
    const db::ResultSet rs = firm.query(QStringLiteral("SELECT FieldName, TableName, Semn, Valoare, Consum_Marfuri_RO, "
                                                       "Implicit FROM Iesiri_Filtru_Antet")
                                            + where.where(),
                                        where.params);
    QList<ConsumptionFilterRow> rows;
    for (int i = 0; i < rs.rowCount(); ++i)
        rows << ConsumptionFilterRow{rs.value(i, 0).toString(),   rs.value(i, 1).toString(),
                                     rs.value(i, 2).toString(),   rs.value(i, 3).toString(),
                                     rs.value(i, 4).toInt() != 0, rs.value(i, 5).toInt() != 0};
    return rows;
}

ConsumptionFilter storedConsumptionFilter(const db::Database& firm, const db::DeliveryKey& key)
{
    const db::SqlCondition where = key.condition();
    const db::ResultSet header = firm.query(
        QStringLiteral("SELECT Filtru_Consum, Consum_Marfuri_Interne FROM Iesiri_Antet") + where.where(), where.params);
    if (header.isEmpty())
        throw DbError(QStringLiteral("Iesirea %1 din %2 nu exista.")
                          .arg(key.Document_Numar, key.Document_Data.toString(QStringLiteral("dd.MM.yyyy"))));
    // Null means that no filter was generated yet, and has its own message apart from a stored
    // text that is blank.
    if (db::DbValue::isNull(header.value(0, 0)))
        throw DbError(QStringLiteral("Iesirea nu are filtru de consum: generati filtrul inainte de inchidere."));
    const QString stored = header.value(0, 0).toString().trimmed();
    if (stored.isEmpty())
        throw DbError(QStringLiteral("Filtrul de consum al iesirii este gol."));
    ConsumptionFilter filter =
        buildConsumptionFilter(firm, consumptionFilterRows(firm, key), header.value(0, 1).toInt() != 0);
    // More than edited rows can break the match: a changed domestic-goods flag, or a new spelling
    // in the code lists, also alters the rebuilt text.
    if (filter.isEmpty() || filter.text != stored)
        throw DbError(QStringLiteral("Filtrul de consum nu mai corespunde randurilor sale: generati filtrul din nou."));
    return filter;
}

QString consumptionStockJoin()
{
    // Header and line are matched on all four key columns. The tables carry no aliases because the
    // filter terms name their columns as table.field.
    return QStringLiteral(
        "Magazie_Antet JOIN Magazie_Continut ON Magazie_Continut.Document_Numar = Magazie_Antet.Document_Numar "
        "AND Magazie_Continut.Document_Data = Magazie_Antet.Document_Data "
        "AND Magazie_Continut.Cod_Magazie = Magazie_Antet.Cod_Magazie "
        "AND Magazie_Continut.Cod_Intrare = Magazie_Antet.Cod_Intrare");
}

int admittedStockRows(const db::Database& db, const ConsumptionFilter& filter)
{
    // An empty condition would leave nothing after WHERE, so it is answered here, as admitting no
    // rows.
    if (filter.isEmpty())
        return 0;
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + consumptionStockJoin() + QStringLiteral(" WHERE ")
                    + filter.sql,
                filter.params)
        .toInt();
}

} // namespace tarvix::deliveries
