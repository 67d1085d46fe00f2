#include "SchemaTemplates.h"

#include "TestCluster.h"

#include "database/DbError.h"
#include "database/SchemaInstaller.h"
#include "database/Server.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QTemporaryDir>
#include <QUuid>

namespace tarvix::test::templates {

namespace {

// Installs ComunTarv and, when `firm` is not empty, a firm database of that name on `server`.
void install(const db::Server& server, const db::Credentials& who, const QString& firm)
{
    server.createDatabase(db::Server::defaultCommonName(), who);
    db::Database common = server.openCommon(who);
    db::SchemaInstaller::upgrade(common, db::SchemaKind::Common);
    if (firm.isEmpty())
        return;
    server.createDatabase(firm, who);
    db::Database firmDb = server.openFirm(firm, who);
    db::SchemaInstaller::upgrade(firmDb, db::SchemaKind::Firm);
}

struct SqliteFiles {
    QTemporaryDir dir;
    QString common;
    QString firm;

    SqliteFiles()
    {
        if (!dir.isValid())
            throw db::DbError(QStringLiteral("cannot make the template folder: ") + dir.errorString());
        db::ServerLocation location;
        location.engine = db::Engine::Sqlite;
        location.folder = dir.path();
        const db::Server server(location);
        const QString firmName = QStringLiteral("Firma_Sablon");
        install(server, db::Credentials::os(), firmName);
        common = server.sqliteFile(db::Server::defaultCommonName());
        firm = server.sqliteFile(firmName);
        // Every connection is closed: the write-ahead log is back in the files, which are whole.
        for (const QString& file : {common, firm})
            if (QFile::exists(file + QStringLiteral("-wal")))
                throw db::DbError(QStringLiteral("template file still has its log: ") + file);
    }
};

} // namespace

bool enabled()
{
    static const bool on = qEnvironmentVariable("TARVIX_TEST_TEMPLATES") != QLatin1String("0");
    return on;
}

QString schemaDigest()
{
    static const QString digest = [] {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // The layout of the templates themselves, raised when it changes.
        hash.addData("templates 1\n");
        for (const db::SchemaStep& step : db::SchemaScripts::allSteps()) {
            hash.addData(QByteArray::number(int(step.kind)) + ' ' + QByteArray::number(step.version) + ' ');
            hash.addData(step.name.toUtf8() + '\n');
            hash.addData(step.script.toUtf8() + '\0');
        }
        return QString::fromLatin1(hash.result().toHex().left(16));
    }();
    return digest;
}

QString sqliteFile(db::SchemaKind kind)
{
    static const SqliteFiles files;
    return kind == db::SchemaKind::Common ? files.common : files.firm;
}

QString firmSchema()
{
    return QStringLiteral("tarvix_sablon_firma");
}

QString postgresTemplate(bool withFirm)
{
    const QString name = QStringLiteral("tarvix_sablon_%1_%2").arg(withFirm ? QStringLiteral("cf") : QStringLiteral("c"), schemaDigest());
    static QMutex mutex;
    static QHash<QString, bool> made;
    QMutexLocker lock(&mutex);
    if (made.value(name))
        return name;

    const cluster::AdminConnection admin;
    // One builder per cluster and template; the others wait here and then find it made.
    admin.exec(QStringLiteral("SELECT pg_advisory_lock(hashtext('%1'))").arg(name));
    const QString building = name + QStringLiteral("_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    try {
        if (!admin.hasDatabase(name)) {
            admin.exec(QStringLiteral("CREATE DATABASE ") + building);
            {
                db::ServerLocation location;
                location.engine = db::Engine::Postgres;
                location.host = cluster::host();
                location.port = cluster::port();
                location.database = building;
                db::Credentials who;
                who.user = cluster::user();
                install(db::Server(location), who, withFirm ? firmSchema() : QString());
            }
            // Complete: it takes its name. The server waits for the build's connections to end.
            admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
        }
    } catch (...) {
        cluster::admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building));
        admin.exec(QStringLiteral("SELECT pg_advisory_unlock(hashtext('%1'))").arg(name));
        throw;
    }
    admin.exec(QStringLiteral("SELECT pg_advisory_unlock(hashtext('%1'))").arg(name));
    made[name] = true;
    return name;
}

} // namespace tarvix::test::templates
