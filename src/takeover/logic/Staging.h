#pragma once

#include "ReaderSettings.h"

#include "database/Database.h"
#include "database/ResultSet.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace tarvix::takeover {

// What a staged column holds, so that a query's result gives the cell's own type back
// (SQLite keeps dates as texts and flags as whole numbers).
enum class StagedKind { Any, Date, DateTime, Flag };

// The rows of one source, held in a private in-memory database under the name the model's
// query texts give the source ("Sheet1$", "Facturi_Nou.txt", a table's name), for queries run
// read-only, with a time-out and the aggregates FIRST and LAST. Counts what it holds and stops
// with a FileError naming the file and the limit past the buffer's memory cap.
class StagedSource {
public:
    StagedSource(QString filePath, const ReaderLimits& limits);
    ~StagedSource();
    StagedSource(const StagedSource&) = delete;
    StagedSource& operator=(const StagedSource&) = delete;

    // Starts the source's table. Names that repeat (in any letter case) get a number after
    // them ("Cod", "Cod1"); an empty name becomes F<n>.
    void beginTable(const QString& table, const QStringList& fields);
    void addRow(const QVector<QVariant>& values);
    void endTable();

    // The fields of the table staged last, as named in it.
    const QStringList& fields() const { return m_fields; }
    // The fields of every staged table, by table name.
    const QString& filePath() const { return m_filePath; }

    // Runs one query text of the model (one statement, reading only) and gives its rows,
    // dates and flags of staged columns back in their types, and staged fields under the
    // source's own spelling ("Pret_unitar" stays so, whatever the schema calls a column). Throws FileError naming the file
    // with the engine's message when the text is refused, fails or runs past the time-out, and
    // past the buffer's row limit.
    // `carried` names, for a result field that carries a staged field's values under another
    // name (a package query's "FIRST([Activ]) AS Activ_Flag"), the staged field (folded or not).
    db::ResultSet query(const QString& sql, const QHash<QString, QString>& carried = {}) const;

private:
    QString m_filePath;
    ReaderLimits m_limits;
    db::Database m_db;
    struct Writer;
    std::unique_ptr<Writer> m_writer;
    QStringList m_fields;
    QHash<QString, StagedKind> m_kinds; // by folded field name, over every table
    QHash<QString, QString> m_spellings; // the fields as the source spells them, by folded name
    qint64 m_bytes = 0;
};

// The field names a source gives: a name that is empty becomes F<n> (n its position from 1);
// one that repeats an earlier name (in any letter case) gets the lowest number after it that
// makes it new.
QStringList UniqueFieldNames(const QStringList& names);

// The message of a FileError about a file: "Fisierul <path>: <what>".
QString FileProblem(const QString& filePath, const QString& what);
// What a FileError says of a source that has no field to read: an empty file or sheet.
QString emptySourceText();
// The message of a FileError about a model that cannot read its file: "Modelul <name>: <what>".
QString ModelProblem(const QString& modelName, const QString& what);

} // namespace tarvix::takeover
