#pragma once

#include "database/Database.h"
#include "database/ResultSet.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <map>
#include <optional>

// The rows a package take-over writes: the destination table's real columns with their kinds,
// a package value made fit for its column, and a row built column by column.
namespace tarvix::takeover::package {

// The columns of a destination table in the order "SELECT *" gives them, spelt as the schema
// spells them, each with its kind: 'T' text, 'N' number, 'D' date, 'B' flag.
struct TableColumns {
    QString table;
    QStringList names;
    QString kinds;

    static TableColumns of(const db::Database& firm, const QString& table); // throws DbError
    // Without regard to case; -1 when the table has no such column.
    int indexOf(const QString& name) const;

private:
    QHash<QString, int> m_byFoldedName;
};

// Null, Empty or the empty text: what "when empty" replaces.
bool isEmpty(const QVariant& value);
// Empty or a single blank: what the article's values fill in.
bool isBlank(const QVariant& value);

// A package value made fit for a column of that kind. Null stays Null. A value with nothing but
// blanks in it goes to a number, date or flag column as Null. A number column takes a number or
// a text in point or comma notation, a date column a date or a text in the user's notation
// (31.12.2024, 2024-12-31 …); a text column takes the text. `refusal` names the column and the
// value that does not fit.
struct FittedValue {
    QVariant value;
    QString refusal;
};
FittedValue fitValue(const QVariant& value, QChar kind, const QString& column);

// A row being built for one table: a value for each column, or none (the column is not written
// and keeps the table's default).
class RowBuilder {
public:
    explicit RowBuilder(const TableColumns& table);

    // The file's fields, each fitted to its column; the first that does not fit is kept in
    // refusal(). Entries write an empty text of a text column as a single blank, except in the
    // `blankless` columns (the key, which the defaults fill).
    void takeFields(const db::ResultSet& rows, int row, const QVector<int>& columnOfField, bool skipBlank,
                    bool emptyTextAsBlank, const QStringList& blankless = {});

    QVariant value(const QString& column) const;
    bool has(const QString& column) const;
    // Always: the value replaces what the column holds.
    void always(const QString& column, const QVariant& value);
    // When empty: only a column still empty gets the value.
    void whenEmpty(const QString& column, const QVariant& value);
    // Only when the column is blank.
    void whenBlank(const QString& column, const QVariant& value);

    const QString& refusal() const { return m_refusal; }

    // The columns given and their values, in the table's order.
    QStringList columns() const;
    QVariantList values() const;

private:
    int index(const QString& column) const;
    const TableColumns& m_table;
    QVector<std::optional<QVariant>> m_cells;
    QString m_refusal;
};

// INSERTs of one table, each set of columns prepared once for the run; with `returning`, each
// gives back the row as saved (every column, the table's defaults included).
class Inserts {
public:
    Inserts(db::Database firm, QString table, bool returning = false)
        : m_firm(std::move(firm)), m_table(std::move(table)), m_returning(returning) { }
    db::ResultSet insert(const RowBuilder& row); // throws DbError

private:
    db::Database m_firm;
    QString m_table;
    bool m_returning = false;
    std::map<QString, db::PreparedStatement> m_prepared;
};

} // namespace tarvix::takeover::package
