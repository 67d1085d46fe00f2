#include "SchemaInstaller.h"

#include "DbError.h"
#include "SchemaOwner.h"
#include "SchemaPrograms.h"
#include "TransactionGuard.h"

#include <QDateTime>
#include <QRegularExpression>

namespace tarvix::db {

QString SchemaInstaller::versionTable(SchemaKind kind)
{
    return kind == SchemaKind::Common ? QStringLiteral("Versiune_Comun") : QStringLiteral("Versiune_Firma");
}

namespace {

// A step's script: its SQL, with the program parts it names (SchemaPrograms.h) run where
// their lines stand.
void runStep(const SchemaOwner& owner, const QString& script)
{
    static const QRegularExpression program(QStringLiteral("^--\\s*@program\\s+(\\w+)\\s*$"),
                                            QRegularExpression::MultilineOption);
    qsizetype from = 0;
    for (auto parts = program.globalMatch(script); parts.hasNext();) {
        const QRegularExpressionMatch part = parts.next();
        owner.execScript(script.mid(from, part.capturedStart() - from));
        runSchemaProgram(part.captured(1), owner);
        from = part.capturedEnd();
    }
    owner.execScript(script.mid(from));
}

bool versionTableExists(const Database& db, const QString& table)
{
    QVariant exists;
    if (db.engine() == Engine::Sqlite) {
        exists = db.scalar(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
                           {table});
    } else {
        exists = db.scalar(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = ? AND table_name = ?"),
                           {db.storageName(), table.toLower()});
    }
    return exists.isValid();
}

} // namespace

int SchemaInstaller::currentVersion(const Database& db, SchemaKind kind)
{
    const QString table = versionTable(kind);
    if (!versionTableExists(db, table))
        return 0;
    return SchemaOwner(db).scalar(QStringLiteral("SELECT COALESCE(MAX(Versiune), 0) FROM ") + table).toInt();
}

int SchemaInstaller::upgrade(const Database& db, SchemaKind kind, int target)
{
    const QString table = versionTable(kind);
    int current = currentVersion(db, kind);
    int last = current;
    for (const SchemaStep& step : SchemaScripts::steps(kind)) {
        if (step.version > current && (target < 0 || step.version <= target))
            last = step.version;
    }
    const bool tableMissing = !versionTableExists(db, table);
    if (last == current && !tableMissing)
        return current;
    // Only the schema's owner changes it: a login that is not (on PostgreSQL no login owns a
    // Tarvix schema) is told who may, and nothing runs.
    if (const SchemaOwner owner(db); !owner.mayChange())
        throw DbError(owner.refusal(QStringLiteral("Actualizarea structurii bazei de date %1 (de la versiunea %2 la %3)")
                                        .arg(db.databaseName())
                                        .arg(current)
                                        .arg(last))
                          + QStringLiteral(" Cereti administratorului sa deschida o data firma in program."),
                      QStringLiteral("42501"));
    if (tableMissing) {
        TransactionGuard tx(db);
        SchemaOwner(db).execScript(QStringLiteral("CREATE TABLE %1 (Versiune INTEGER NOT NULL PRIMARY KEY, Pas CI_TEXT NOT NULL, "
                                                  "Aplicat TIMESTAMP_DATA NOT NULL)").arg(table));
        tx.commit();
    }
    for (const SchemaStep& step : SchemaScripts::steps(kind)) {
        if (step.version <= current)
            continue;
        if (target >= 0 && step.version > target)
            break;
        TransactionGuard tx(db);
        const SchemaOwner owner(db);
        try {
            runStep(owner, step.script);
        } catch (const DbError& e) {
            throw DbError(QStringLiteral("Pasul de actualizare %1: %2").arg(step.name, e.message()), e.nativeCode());
        }
        owner.exec(QStringLiteral("INSERT INTO %1 (Versiune, Pas, Aplicat) VALUES (?, ?, ?)").arg(table),
                   {step.version, step.name, QDateTime::currentDateTime()});
        tx.commit();
        current = step.version;
    }
    return current;
}

} // namespace tarvix::db
