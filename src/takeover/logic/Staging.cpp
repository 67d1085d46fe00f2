/*
 * Holds a source's rows in a private in-memory database and answers the model's queries from it. A
 * table is written by beginTable, addRow for each row and endTable, with a Writer that lives only
 * between the first and the last. Along the way the class notes the kind and spelling of the
 * fields, which query() uses to give dates, flags and names back as the source had them. Database
 * errors are turned into FileErrors that name the file, and the byte count, kinds and spellings
 * run on over all tables of the same object.
 */
#include "Staging.h"

#include "core/FileHelpers.h"
#include "database/DbError.h"
#include "database/MemoryDatabase.h"
#include "database/ReadOnlyQuery.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QSet>

namespace tarvix::takeover {

namespace {

// The rows a query may give, whatever its text joins: the most rows a sheet can hold.
constexpr int maxResultRows = 1048576;

// An estimate for the memory cap, not a measured size: a text counts 24 bytes and two per UTF-16
// unit, so "Cod1" counts 32, and any other value, a null included, counts 16.
qint64 valueBytes(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        return 24 + 2 * qint64(v.toString().size());
    return 16;
}

// Texts, numbers and nulls give Any, which stands for a value that needs no turning back after a
// query.
StagedKind kindOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return StagedKind::Date;
    case QMetaType::QDateTime:
        return StagedKind::DateTime;
    case QMetaType::Bool:
        return StagedKind::Flag;
    default:
        return StagedKind::Any;
    }
}

// Undoes what SQLite does to dates and flags. A value that does not read as the expected kind is
// returned as it is, since a date column may also hold texts that were no dates.
QVariant restored(const QVariant& v, StagedKind kind)
{
    // Nulls leave first; a null flag must not turn into false.
    if (!v.isValid() || v.isNull())
        return v;
    switch (kind) {
    case StagedKind::Date: {
        const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
        return d.isValid() ? QVariant(d) : v;
    }
    case StagedKind::DateTime: {
        const QDateTime t = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return t.isValid() ? QVariant(t) : v;
    }
    case StagedKind::Flag:
        // Whole numbers alone become flags, 0 being false; a text or a fraction that a query
        // computed under the field's name is kept.
        return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int ? QVariant(v.toLongLong() != 0) : v;
    case StagedKind::Any:
        break;
    }
    return v;
}

} // namespace

QString FileProblem(const QString& filePath, const QString& what)
{
    return QStringLiteral("Fisierul %1: %2").arg(QDir::toNativeSeparators(filePath), what);
}

QString emptySourceText()
{
    return QStringLiteral("nu are nicio coloana de citit (sursa este goala)");
}

QString ModelProblem(const QString& modelName, const QString& what)
{
    return QStringLiteral("Modelul %1: %2").arg(modelName, what);
}

// Names are cleaned first and compared afterwards, because cleaning can make two of them equal.
// "Cod", "cod", "Cod1" become "Cod", "cod1", "Cod11": the second takes the number 1, so the third
// finds its own name taken.
QStringList UniqueFieldNames(const QStringList& names)
{
    QStringList result;
    QSet<QString> taken;
    for (int i = 0; i < names.size(); ++i) {
        // A name goes between square brackets in the query texts, which cannot hold "]", nor
        // a control character (a NUL would end the statement's text).
        QString name = names.at(i);
        // Done before the trimming, so a tab at the end of a name becomes "_" and stays instead of
        // being cut off.
        for (QChar& c : name)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                c = QLatin1Char('_');
        name = name.trimmed();
        name.replace(QLatin1Char('['), QLatin1Char('(')).replace(QLatin1Char(']'), QLatin1Char(')'));
        // The made-up name goes through the same test for repeats as the others, since the source
        // may already have a field called F2.
        if (name.isEmpty())
            name = QStringLiteral("F%1").arg(i + 1);
        if (taken.contains(name.toCaseFolded())) {
            int n = 1;
            while (taken.contains((name + QString::number(n)).toCaseFolded()))
                ++n;
            name += QString::number(n);
        }
        taken.insert(name.toCaseFolded());
        result << name;
    }
    return result;
}

// The state of the table being written: the database writer and one kind per field, both dropped
// by endTable.
struct StagedSource::Writer {
    db::MemoryTableWriter table;
    QVector<StagedKind> kinds;
    Writer(const db::Database& db, const QString& name, const QStringList& fields) : table(db, name, fields) {}
};

StagedSource::StagedSource(QString filePath, const ReaderLimits& limits)
    : m_filePath(std::move(filePath)), m_limits(limits), m_db(db::openPrivateMemoryDatabase())
{
}

// Defined here, where Writer is a complete type, as std::unique_ptr needs it to destroy one.
StagedSource::~StagedSource() = default;

// Replaces the field list with that of the new table. Must come before addRow and endTable, which
// use the writer made here without testing for it.
void StagedSource::beginTable(const QString& table, const QStringList& fields)
{
    // A source with no field at all (an empty file or sheet) has nothing a query could name.
    if (fields.isEmpty())
        throw FileError(FileProblem(m_filePath, emptySourceText()));
    m_fields = UniqueFieldNames(fields);
    try {
        m_writer = std::make_unique<Writer>(m_db, table, m_fields);
    } catch (const db::DbError& e) {
        throw FileError(FileProblem(m_filePath, QStringLiteral("sursa nu poate fi pregatita: %1").arg(e.message())));
    }
    m_writer->kinds.fill(StagedKind::Any, m_fields.size());
}

// A row counts 32 bytes and its values: one number and the text "Cod1" make 32 + 16 + 32 = 80. The
// cap is tested before the row is stored, against the total of all tables so far.
void StagedSource::addRow(const QVector<QVariant>& values)
{
    qint64 bytes = 32;
    for (int i = 0; i < values.size() && i < m_fields.size(); ++i) {
        bytes += valueBytes(values.at(i));
        const StagedKind kind = kindOf(values.at(i));
        // Nulls and texts do not clear a kind already noted, so one date is enough to mark the
        // column; if a column mixes kinds, the last one seen stays.
        if (kind != StagedKind::Any)
            m_writer->kinds[i] = kind;
    }
    m_bytes += bytes;
    if (m_bytes > m_limits.bufferBytes)
        throw FileError(FileProblem(m_filePath, QStringLiteral("datele depasesc memoria maxima a tamponului (%1 MB)")
                                                    .arg(m_limits.bufferBytes >> 20)));
    try {
        m_writer->table.addRow(values);
    } catch (const db::DbError& e) {
        throw FileError(FileProblem(m_filePath, QStringLiteral("sursa nu poate fi pregatita: %1").arg(e.message())));
    }
}

void StagedSource::endTable()
{
    try {
        m_writer->table.finish();
    } catch (const db::DbError& e) {
        throw FileError(FileProblem(m_filePath, QStringLiteral("sursa nu poate fi pregatita: %1").arg(e.message())));
    }
    // Filed under the folded name for all tables together: a field of the same name in a later
    // table replaces the spelling, and replaces the kind if it has one of its own.
    for (int i = 0; i < m_fields.size(); ++i) {
        m_spellings.insert(m_fields.at(i).toCaseFolded(), m_fields.at(i));
        if (m_writer->kinds.at(i) != StagedKind::Any)
            m_kinds.insert(m_fields.at(i).toCaseFolded(), m_writer->kinds.at(i));
    }
    m_writer.reset();
}

db::ResultSet StagedSource::query(const QString& sql, const QHash<QString, QString>& carried) const
{
    db::ResultSet rows;
    try {
        // The rows past the limit are not read: one more tells that there were more.
        if (!db::ReadOnlyQuery::isOneStatement(sql))
            throw db::DbError(QStringLiteral("textul trebuie sa fie o singura comanda (fara \";\")"));
        // Closing semicolons and blanks are cut because the text becomes a subquery, where a ";"
        // would be a syntax error.
        QString text = sql;
        while (!text.isEmpty() && (text.back().isSpace() || text.back() == QLatin1Char(';')))
            text.chop(1);
        // The line breaks around the text matter: without the second one, a "--" comment at the
        // end of the query would swallow the closing bracket and the limit.
        const QString bounded =
            QStringLiteral("SELECT * FROM (\n") + text + QStringLiteral("\n) tarvix_s LIMIT %1").arg(maxResultRows + 1);
        rows = db::ReadOnlyQuery::run(m_db, bounded, m_limits.queryTimeoutMs,
                                      [](const db::Database& run) { db::registerFirstLastAggregates(run); });
    } catch (const db::DbError& e) {
        throw FileError(FileProblem(m_filePath, QStringLiteral("interogarea \"%1\" nu poate fi executata: %2").arg(sql, e.message())));
    }
    if (rows.rowCount() > maxResultRows)
        throw FileError(FileProblem(m_filePath, QStringLiteral("interogarea da peste %1 randuri").arg(maxResultRows)));
    // The engine may give a field in another letter case than the source, so names are looked up
    // folded; a name that was never staged, such as an alias, stays as it is.
    QStringList names = rows.fields();
    for (QString& name : names)
        name = m_spellings.value(name.toCaseFolded(), name);
    rows.setFieldNames(names);
    QVector<StagedKind> kinds;
    bool any = false;
    // `carried` is searched with the result field's name as respelled above, letter case included;
    // a field not listed there stands for itself.
    for (const QString& f : rows.fields()) {
        const QString staged = carried.value(f, f);
        kinds << m_kinds.value(staged.toCaseFolded(), StagedKind::Any);
        any = any || kinds.last() != StagedKind::Any;
    }
    // The pass over all cells is skipped when no result column has a kind to restore.
    if (any) {
        for (int r = 0; r < rows.rowCount(); ++r)
            for (int c = 0; c < kinds.size(); ++c)
                if (kinds.at(c) != StagedKind::Any)
                    rows.setValue(r, c, restored(rows.value(r, c), kinds.at(c)));
    }
    return rows;
}

} // namespace tarvix::takeover
