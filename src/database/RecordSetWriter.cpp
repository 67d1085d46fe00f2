/*
 * Turns an edited, new or deleted row into one UPDATE, INSERT or DELETE on the base table and
 * checks that exactly one row was hit. An update or a delete finds its row through where(), which
 * tests the key and the values first read, so a row changed meanwhile matches nothing and becomes
 * a conflict. Updates and inserts read the stored row back through RETURNING, and merged() lays
 * those values over the caller's. In the paths run here, the count is checked before the commit,
 * so a conflict leaves before anything is committed.
 */
#include "RecordSetWriter.h"

#include "DriverValues.h"
#include "EngineDialect.h"
#include "RecordSetDataError.h"
#include "RecordSetValues.h"
#include "SchemaOwner.h"
#include "TransactionGuard.h"
#include "database/Dialect.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvix::db {

namespace {

using Kind = RecordSetColumnKind;

// Runs one statement on a query that the caller created before its transaction: a failed
// statement is then released after the rollback, which PostgreSQL needs (it refuses every
// command, the release included, in a transaction that failed).
void run(const EngineDialect& dialect, QSqlQuery& query, const QString& sql, const QVariantList& params)
{
    // Forward-only has to be set before the statement is executed. Rows can then be read once, in
    // order, which is all returned() does.
    query.setForwardOnly(true);
    const bool ok = query.prepare(sql);
    if (ok)
        dialect.bindValues(query, params);
    if (ok && query.exec())
        return;
    // Reached when either prepare or exec failed; lastError() belongs to whichever of them ran
    // last.
    throw DbError::fromDriver(dialect.engine(), query.lastError());
}

// The rows a statement's RETURNING gave back.
QVector<QVector<QVariant>> returned(QSqlQuery& query, int columns)
{
    // The rows are copied out into plain values, so the caller can finish the query before it
    // commits. `columns` must be the number of fields in the RETURNING list, which writtenCount()
    // gives.
    QVector<QVector<QVariant>> rows;
    const DriverValues driver(query);
    while (query.next()) {
        QVector<QVariant> row(columns);
        for (int i = 0; i < columns; ++i)
            row[i] = driver.value(query, i);
        rows.append(std::move(row));
    }
    return rows;
}

// The column as the base table names it: unquoted, so PostgreSQL folds it like the schema.
QString nameOf(const RecordSetColumn& column)
{
    return column.sqlName;
}

} // namespace

// The position in `columns` is the index into a row's values, original values and assigned flags,
// so rows given to this writer must follow the same column order.
RecordSetWriter::RecordSetWriter(const Database& db, const QString& table, const QVector<RecordSetColumn>& columns)
    : m_db(db), m_table(table), m_columns(columns)
{
}

// Builds the condition and appends its values to `params` in the order of the marks. Placeholders
// are positional, so values already in the list must belong to marks earlier in the statement, as
// those of update()'s SET do. For a key of 7 and a text "Ana" it appends 7, then "Ana".
QString RecordSetWriter::where(const QVector<QVariant>& original, QVariantList& params) const
{
    const Dialect& dialect = m_db.dialect();
    QStringList parts;
    // The key locates the row (plain equality, so an index serves it) ...
    for (int i = 0; i < m_columns.size(); ++i) {
        const RecordSetColumn& c = m_columns.at(i);
        if (!c.key)
            continue;
        // "= NULL" is never true in SQL, so a Null key needs IS NULL, which takes no mark and
        // therefore no value.
        if (RecordSetValues::isNull(original.at(i))) {
            parts << nameOf(c) + QStringLiteral(" IS NULL");
        } else {
            parts << nameOf(c) + QStringLiteral(" = ?");
            params << original.at(i);
        }
    }
    // ... and every other written column must still hold the value read.
    for (int i = 0; i < m_columns.size(); ++i) {
        const RecordSetColumn& c = m_columns.at(i);
        // Columns that are neither key nor updatable are left out: a change to one of them by
        // another user is not a conflict here.
        if (c.key || !c.updatable)
            continue;
        const QVariant& v = original.at(i);
        QString expr = nameOf(c);
        if (c.kind == Kind::Text) {
            // Exactly, case included: a change of case by another user is a change.
            parts << dialect.nullSafeEqualsExactly(expr);
            params << (RecordSetValues::isNull(v) ? QVariant() : v);
            continue;
        }
        // The choice for numbers follows the type of the value that was read, not the column's
        // kind: only a double or float goes through comparableNumber().
        if (c.kind == Kind::Date)
            expr = dialect.comparableDate(expr);
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            expr = dialect.comparableNumber(expr);
        parts << dialect.nullSafeEquals(expr);
        // A Null is bound as an invalid variant, so a null QDate does not reach the driver with
        // its type. The mark is there for a Null as well, so the value must be appended either
        // way.
        params << (RecordSetValues::isNull(v) ? QVariant() : v);
    }
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// Names the key and updatable columns in column order. writtenCount() and merged() walk the
// columns with the same test and match the fields by position, so a change to the test must be
// made in all three.
QString RecordSetWriter::returning() const
{
    QStringList names;
    for (const RecordSetColumn& c : m_columns)
        if (c.key || c.updatable)
            names << nameOf(c);
    return QStringLiteral(" RETURNING ") + names.join(QStringLiteral(", "));
}

int RecordSetWriter::writtenCount() const
{
    int n = 0;
    for (const RecordSetColumn& c : m_columns)
        n += (c.key || c.updatable) ? 1 : 0;
    return n;
}

// Walks two indexes: `i` over all columns and `k` over the returned fields. With a key Id, an
// updatable Name and a computed Total, the returned (7, "Ana") fills places 0 and 1, and Total
// keeps the value the caller had.
QVector<QVariant> RecordSetWriter::merged(const QVector<QVariant>& values, const QVector<QVariant>& written) const
{
    QVector<QVariant> out = values;
    int k = 0;
    for (int i = 0; i < m_columns.size(); ++i) {
        const RecordSetColumn& c = m_columns.at(i);
        if (c.key || c.updatable)
            out[i] = RecordSetValues::fromDriver(c, written.value(k++));
    }
    return out;
}

void RecordSetWriter::rowChanged() const
{
    throw RecordSetDataError(RecordSetDataError::RowChanged,
                             QStringLiteral("Randul din %1 a fost modificat sau sters de alt utilizator de cand a fost "
                                            "citit; nu s-a scris nimic.")
                                 .arg(m_table));
}

// An empty result means that nothing was run and the caller must do the write itself: either the
// owner's rights were not asked for, or no switch of role is in effect.
std::optional<QVector<QVariant>> RecordSetWriter::writtenByOwner(const QString& sql, const QVariantList& params) const
{
    if (!m_asOwner)
        return std::nullopt;
    try {
        const SchemaOwner owner(m_db);
        if (!owner.acting())
            return std::nullopt;
        const ResultSet rs = owner.query(sql, params);
        // The statement returns each row it wrote, so a count other than one means that the row
        // was not found as read or that the key is not unique.
        if (rs.rowCount() != 1)
            rowChanged();
        return rs.row(0);
    } catch (const RecordSetDataError&) {
        // A conflict already has its final form and leaves as it is; other database errors are
        // translated below.
        throw;
    } catch (const DbError& e) {
        RecordSetDataError::raise(m_db.engine(), e);
    }
}

QVector<QVariant> RecordSetWriter::update(const RecordSetRow& row) const
{
    const QVector<QVariant>& original = row.originalValues();
    QStringList sets;
    QVariantList params;
    for (int i = 0; i < m_columns.size(); ++i) {
        const RecordSetColumn& c = m_columns.at(i);
        // Only real changes are written: 5 replaced by 5.0 is skipped, "ana" replaced by "Ana" is
        // not.
        if (!c.updatable || RecordSetValues::same(row.values.at(i), original.at(i)))
            continue;
        sets << nameOf(c) + QStringLiteral(" = ?");
        params << (RecordSetValues::isNull(row.values.at(i)) ? QVariant() : row.values.at(i));
    }
    // Without a changed column no statement runs, so a change made by another user goes unnoticed
    // in this case.
    if (sets.isEmpty())
        return row.values;
    // The condition uses the original values, so a row whose key was edited is still found under
    // its old key. where() appends to `params` after the SET values, which matches the order of
    // the marks.
    const QString sql = QStringLiteral("UPDATE ") + m_table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                        + where(original, params) + returning();
    if (const auto written = writtenByOwner(sql, params))
        return merged(row.values, *written);
    // Declared before the guard, so it is destroyed after it; insert() and remove() keep the same
    // order.
    QSqlQuery query(m_db.handle());
    try {
        TransactionGuard tx(m_db);
        run(m_db.engineDialect(), query, sql, params);
        const QVector<QVector<QVariant>> written = returned(query, writtenCount());
        if (written.size() != 1)
            rowChanged(); // none: changed or deleted meanwhile; several: the key is not one
        // The returned rows are copied by now, so the statement is closed before the commit.
        query.finish();
        tx.commit();
        return merged(row.values, written.first());
    } catch (const RecordSetDataError&) {
        throw;
    } catch (const DbError& e) {
        RecordSetDataError::raise(m_db.engine(), e);
    }
}

QVector<QVariant> RecordSetWriter::insert(const RecordSetRow& row) const
{
    QStringList names, marks;
    QVariantList params;
    for (int i = 0; i < m_columns.size(); ++i) {
        const RecordSetColumn& c = m_columns.at(i);
        // An unassigned column is left out so that its default applies, while a column assigned
        // Null is sent as an explicit NULL. A missing flag counts as unassigned.
        if (!(c.key || c.updatable) || !row.assigned.value(i))
            continue;
        names << nameOf(c);
        marks << QStringLiteral("?");
        params << (RecordSetValues::isNull(row.values.at(i)) ? QVariant() : row.values.at(i));
    }
    // A row with no assigned column needs DEFAULT VALUES, because an empty column list is not
    // valid SQL on either engine.
    const QString sql = names.isEmpty()
                            ? QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" DEFAULT VALUES") + returning()
                            : QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") + names.join(QStringLiteral(", "))
                                  + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")")
                                  + returning();
    QSqlQuery query(m_db.handle());
    try {
        TransactionGuard tx(m_db);
        run(m_db.engineDialect(), query, sql, params);
        const QVector<QVector<QVariant>> written = returned(query, writtenCount());
        if (written.size() != 1)
            throw DbError(QStringLiteral("Tabelul %1 nu a intors randul adaugat.").arg(m_table));
        query.finish();
        tx.commit();
        return merged(row.values, written.first());
    } catch (const DbError& e) {
        RecordSetDataError::raise(m_db.engine(), e);
    }
}

void RecordSetWriter::remove(const RecordSetRow& row) const
{
    QVariantList params;
    const QString sql = QStringLiteral("DELETE FROM ") + m_table + where(row.originalValues(), params);
    QSqlQuery query(m_db.handle());
    try {
        TransactionGuard tx(m_db);
        run(m_db.engineDialect(), query, sql, params);
        // There is no RETURNING here, so the driver's count decides: 0 means the row is gone or no
        // longer as read, more than 1 that the key is not unique. Both leave before the commit.
        const int affected = query.numRowsAffected();
        if (affected != 1)
            rowChanged();
        query.finish();
        tx.commit();
    } catch (const RecordSetDataError&) {
        throw;
    } catch (const DbError& e) {
        RecordSetDataError::raise(m_db.engine(), e);
    }
}

} // namespace tarvix::db
