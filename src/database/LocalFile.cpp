#include "LocalFile.h"

#include "DbError.h"
#include "SqliteFunctions.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>

namespace tarvix::db {

Database openLocalFile(const QString& path, bool createIfMissing)
{
    const QFileInfo info(path);
    if (!info.exists() && !createIfMissing)
        throw DbError(QStringLiteral("Fisierul %1 nu exista.").arg(QDir::toNativeSeparators(path)));
    if (!info.exists())
        QDir().mkpath(info.absolutePath());

    static QAtomicInt counter;
    auto impl = std::make_shared<Database::Impl>();
    impl->connectionName = QStringLiteral("tarvix_file_%1").arg(counter.fetchAndAddRelaxed(1));
    impl->engine = Engine::Sqlite;
    impl->databaseName = info.completeBaseName();
    impl->storageName = info.absoluteFilePath();

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), impl->connectionName);
    db.setDatabaseName(info.absoluteFilePath());
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) {
        const QSqlError err = db.lastError();
        Database closer(impl);
        throw DbError::fromDriver(Engine::Sqlite, err);
    }
    Database result(impl);
    result.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    registerSqliteFunctions(db);
    return result;
}

} // namespace tarvix::db
