/*
 * Reads Access databases through mdbtools, giving either the names of tables and queries or the
 * content of chosen tables. The library's work runs inside RunIsolated, by default in a child
 * process, so its handles and pointers must not leave the lambda. What comes back is a byte array
 * written with QDataStream, and the calling side extracts it in the same order and with the same
 * types. A FileError thrown in the child reaches the caller as a FileError with the same message.
 */
#include "SourceIsolation.h"
#include "SourceStaging.h"
#include "SourceText.h"

#include "core/FileHelpers.h"

#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QIODevice>

#include <mdbtools.h>

namespace tarvix::takeover {

namespace {

// What the library may take for one database file, beyond the program's own memory.
constexpr qint64 accessLibraryMemory = qint64(1) << 30;
// The longest value the library hands over for one field (a long text is cut there).
constexpr int bindSize = 65536;

// One table as it crosses from the reading process: each row holds one value per field, in the
// order of fields.
struct AccessTable {
    QString name;
    QStringList fields;
    QVector<QVector<QVariant>> rows;
};

// libmdb's handle, closed on every way out.
struct MdbFile {
    MdbHandle* handle = nullptr;
    ~MdbFile()
    {
        if (handle)
            mdb_close(handle);
    }
};

// Frees the table definition on every way out of readTable, including its exceptions. It must go
// before the MdbFile it was read from, which holds because readTable returns before that handle
// leaves scope.
struct MdbTable {
    MdbTableDef* table = nullptr;
    ~MdbTable()
    {
        if (table)
            mdb_free_tabledef(table);
    }
};

// The handle is stored in the caller's MdbFile before anything can throw, so it is closed even
// when the catalogue cannot be read. The formats set here are what fieldValue expects, so the two
// must change together.
void openFile(MdbFile& file, const QString& path)
{
    const QByteArray local = QFile::encodeName(path);
    file.handle = mdb_open(local.constData(), MDB_NOFLAGS);
    if (!file.handle || !mdb_read_catalog(file.handle, MDB_ANY))
        throw FileError(FileProblem(path, QStringLiteral("nu este o baza de date Access care poate fi citita")));
    mdb_set_date_fmt(file.handle, "%Y-%m-%d %H:%M:%S");
    mdb_set_boolean_fmt_numbers(file.handle);
    mdb_set_bind_size(file.handle, bindSize);
}

// Lists tables and saved queries apart, in the order of the file's catalogue. Tables whose names
// start with MSys are the database's own and are left out.
AccessCatalogue catalogueOf(MdbHandle* mdb)
{
    AccessCatalogue catalogue;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        const auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        const QString name = QString::fromUtf8(entry->object_name);
        if (entry->object_type == MDB_TABLE && !name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
            catalogue.tables << name;
        else if (entry->object_type == MDB_QUERY)
            catalogue.queries << name;
    }
    return catalogue;
}

// Turns the text the library produced for a field into a typed value. Text that does not convert
// to the column's type is kept as text, so its content is not lost. No length means no value,
// given as an invalid QVariant.
QVariant fieldValue(int type, const char* text, int length)
{
    if (length <= 0)
        return {};
    // The length is capped at the size bound for the column, so the copy stays within the buffer.
    const QByteArray bytes(text, qMin(length, bindSize));
    switch (type) {
    case MDB_BOOL:
        // Booleans arrive as numbers because of mdb_set_boolean_fmt_numbers, so only "0" is false.
        return bytes.trimmed() != "0";
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT: {
        bool ok = false;
        const qlonglong n = bytes.trimmed().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant(QString::fromUtf8(bytes));
    }
    case MDB_MONEY:
    case MDB_NUMERIC:
    case MDB_FLOAT:
    case MDB_DOUBLE: {
        bool ok = false;
        const double d = bytes.trimmed().toDouble(&ok);
        return ok ? QVariant(d) : QVariant(QString::fromUtf8(bytes));
    }
    case MDB_DATETIME: {
        // The pattern mirrors the one given to mdb_set_date_fmt. "2024-03-05 00:00:00" becomes a
        // plain date, while "2024-03-05 14:30:00" keeps its time.
        const QDateTime t = QDateTime::fromString(QString::fromLatin1(bytes), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!t.isValid())
            return QString::fromUtf8(bytes);
        return t.time() == QTime(0, 0) ? QVariant(t.date()) : QVariant(t);
    }
    case MDB_BINARY:
    // Binary content is not carried over; the field comes out without a value.
    case MDB_OLE:
        return {};
    default:
        return QString::fromUtf8(bytes);
    }
}

// Finds the table by name without regard to case, binds one buffer per column and copies each
// fetched row out of those buffers. Queries take part in the search only so that naming one gets
// its own message instead of "no such table".
AccessTable readTable(MdbHandle* mdb, const QString& path, const QString& name, const ReaderLimits& limits)
{
    MdbCatalogEntry* entry = nullptr;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if ((e->object_type == MDB_TABLE || e->object_type == MDB_QUERY)
            && QString::fromUtf8(e->object_name).compare(name, Qt::CaseInsensitive) == 0) {
            entry = e;
            break;
        }
    }
    if (!entry)
        throw FileError(FileProblem(path, QStringLiteral("nu are tabelul %1").arg(name)));
    if (entry->object_type == MDB_QUERY)
        throw FileError(FileProblem(path, QStringLiteral("%1 este o interogare salvata; se citesc numai tabele").arg(name)));
    MdbTable table;
    table.table = mdb_read_table(entry);
    if (!table.table || !mdb_read_columns(table.table))
        throw FileError(FileProblem(path, QStringLiteral("tabelul %1 nu poate fi citit").arg(name)));
    const unsigned int columns = table.table->num_cols;
    if (columns > MDB_MAX_COLS)
        throw FileError(FileProblem(path, QStringLiteral("tabelul %1 are peste %2 coloane").arg(name).arg(MDB_MAX_COLS)));
    AccessTable result;
    // Takes the spelling from the database, which may differ in case from the name asked for.
    result.name = QString::fromUtf8(entry->object_name);
    // Sized once and not resized later, because the library keeps pointers into these buffers and
    // lengths. The extra byte leaves room for a closing zero.
    QVector<QByteArray> buffers(int(columns), QByteArray(bindSize + 1, '\0'));
    QVector<int> lengths(int(columns), 0);
    QVector<int> types(int(columns), 0);
    for (unsigned int c = 0; c < columns; ++c) {
        const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table.table->columns, c));
        result.fields << QString::fromUtf8(column->name);
        types[int(c)] = column->col_type;
        // The buffers start as shared copies of one QByteArray; the non-const data() detaches
        // each, giving every column its own memory. Binding counts columns from 1, hence c + 1.
        mdb_bind_column(table.table, int(c) + 1, buffers[int(c)].data(), &lengths[int(c)]);
    }
    mdb_rewind_table(table.table);
    qint64 bytes = 0;
    while (mdb_fetch_row(table.table)) {
        QVector<QVariant> row;
        row.resize(qsizetype(columns));
        for (unsigned int c = 0; c < columns; ++c) {
            // at() and constData() do not detach, so the buffer read here is the one the library
            // has just filled.
            row[int(c)] = fieldValue(types.at(int(c)), buffers.at(int(c)).constData(), lengths.at(int(c)));
            // An estimate of the memory held: 16 bytes per value plus 2 per character of text, so
            // "abc" counts as 22. The sum starts at zero for each table, and the limit therefore
            // applies to each one separately.
            bytes += 16 + (row.at(int(c)).typeId() == QMetaType::QString ? 2 * row.at(int(c)).toString().size() : 0);
            // Cleared so that a length from this row cannot be taken for one of the next.
            lengths[int(c)] = 0;
        }
        if (bytes > limits.bufferBytes)
            throw FileError(FileProblem(path, QStringLiteral("datele depasesc memoria maxima a tamponului (%1 MB)")
                                                  .arg(limits.bufferBytes >> 20)));
        result.rows << row;
    }
    return result;
}

} // namespace

// The file is checked before a process is started for it. The reading process opens the database,
// writes both name lists and ends; the lists are rebuilt here from the bytes.
AccessCatalogue ReadAccessCatalogue(const QString& path, const ReaderSettings& settings)
{
    CheckSourceFile(path, settings.limits);
    const QByteArray bytes = RunIsolated(path, accessLibraryMemory, settings.limits.queryTimeoutMs, [&] {
        MdbFile file;
        openFile(file, path);
        const AccessCatalogue catalogue = catalogueOf(file.handle);
        QByteArray out;
        QDataStream stream(&out, QIODevice::WriteOnly);
        stream << catalogue.tables << catalogue.queries;
        return out;
    });
    AccessCatalogue catalogue;
    QDataStream stream(bytes);
    stream >> catalogue.tables >> catalogue.queries;
    return catalogue;
}

// Reads all the tables first and stages them afterwards, so a missing or unreadable table throws
// before anything is staged. The serialised result must also fit the memory given to RunIsolated,
// which refuses a larger one from its child.
void StageAccessTables(StagedSource& staged, const QString& path, const QStringList& tables, const ReaderSettings& settings)
{
    CheckSourceFile(path, settings.limits);
    const QByteArray bytes = RunIsolated(path, accessLibraryMemory, settings.limits.queryTimeoutMs, [&] {
        MdbFile file;
        openFile(file, path);
        QByteArray out;
        QDataStream stream(&out, QIODevice::WriteOnly);
        // The count goes first so that the reader knows how many tables follow, and as qint32
        // because exactly that type is extracted below.
        stream << qint32(tables.size());
        for (const QString& name : tables) {
            const AccessTable table = readTable(file.handle, path, name, settings.limits);
            stream << table.name << table.fields << table.rows;
        }
        return out;
    });
    QDataStream stream(bytes);
    qint32 count = 0;
    stream >> count;
    // A failed extraction sets the stream's status, which ends the loop whatever the count says
    // and leads to the FileError below.
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        AccessTable table;
        stream >> table.name >> table.fields >> table.rows;
        staged.beginTable(table.name, table.fields);
        for (const auto& row : std::as_const(table.rows))
            staged.addRow(row);
        staged.endTable();
    }
    if (stream.status() != QDataStream::Ok)
        throw FileError(FileProblem(path, QStringLiteral("nu poate fi citit")));
}

} // namespace tarvix::takeover
