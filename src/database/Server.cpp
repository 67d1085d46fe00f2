#include "Server.h"

#include "DbError.h"
#include "NewDatabase.h"
#include "SqliteFunctions.h"

#include "core/FileHelpers.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>

#include <algorithm>

namespace tarvix::db {

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("tarvix_%1").arg(counter.fetchAndAddRelaxed(1));
}

void requireValidName(const QString& name)
{
    if (!Server::isValidDatabaseName(name))
        throw DbError(QStringLiteral("Numele bazei de date \"%1\" nu este valid: folositi doar litere, cifre si \"_\" "
                                     "(cel mult 63 de caractere).").arg(name));
}

const QString sqliteSuffix = QStringLiteral(".sqlite");

// A file name without the ".sqlite" it may end with.
QString withoutSuffix(const QString& fileName)
{
    return fileName.endsWith(sqliteSuffix, Qt::CaseInsensitive) ? fileName.chopped(sqliteSuffix.size()) : fileName;
}

QString plainNameRefusal(const QString& fileName)
{
    if (IsSafeFileStem(withoutSuffix(fileName)))
        return {};
    return QStringLiteral("Numele fisierului bazei de date \"%1\" nu este valid: scrieti doar numele fisierului, fara "
                          "folder, fara spatii la capete, fara \"..\" si fara caracterele \\ / : * ? \" < > | "
                          "(cel mult 64 de caractere).").arg(fileName);
}

} // namespace

bool Server::isValidDatabaseName(const QString& name)
{
    static const QRegularExpression rule(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return rule.match(name).hasMatch();
}

QString Server::sqliteFile(const QString& name) const
{
    return QDir(m_location.folder).filePath(name + QStringLiteral(".sqlite"));
}

QString Server::databasePlace() const
{
    if (m_location.engine == Engine::Sqlite)
        return QDir::toNativeSeparators(m_location.folder + QLatin1Char('/'));
    return m_location.toServerName() + QLatin1Char('/');
}

bool Server::isDatabasePlace(const QString& typed) const
{
    const QString place = typed.trimmed();
    if (place.isEmpty())
        return true;
    if (m_location.engine == Engine::Sqlite)
        return QDir::cleanPath(QDir::fromNativeSeparators(place)) == QDir::cleanPath(m_location.folder);
    QString name = place;
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    return name == m_location.toServerName();
}

QString Server::databaseFile(const QString& name, const QString& fileName) const
{
    if (m_location.engine != Engine::Sqlite)
        return {};
    if (fileName.isEmpty())
        return sqliteFile(name);
    // A stored path may come from another workstation's drive letters or from another
    // program: its folder is never followed.
    const QString last = fileName.mid(std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\'))) + 1);
    const QString refusal = plainNameRefusal(last);
    if (!refusal.isEmpty())
        throw DbError(refusal);
    return QDir(m_location.folder).filePath(withoutSuffix(last) + sqliteSuffix);
}

QString Server::fileNameRefusal(const QString& fileName) const
{
    return m_location.engine == Engine::Sqlite ? plainNameRefusal(fileName) : QString();
}

QString Server::storedLocation(const QString& name, const QString& fileName) const
{
    if (m_location.engine == Engine::Sqlite)
        return QDir::toNativeSeparators(databaseFile(name, fileName));
    return databasePlace() + schemaName(name);
}

bool Server::placeTaken(const QString& name, const QString& fileName, const Credentials& who) const
{
    if (m_location.engine != Engine::Sqlite)
        return databaseExists(name, who);
    const QFileInfo file(databaseFile(name, fileName));
    if (file.exists())
        return !isUnfinished(name, fileName);
    const QStringList present = file.dir().entryList(QDir::Files | QDir::Hidden);
    return std::any_of(present.cbegin(), present.cend(),
                       [&](const QString& entry) { return entry.compare(file.fileName(), Qt::CaseInsensitive) == 0; });
}

bool Server::sharePlace(const QString& name, const QString& fileName, const QString& otherName,
                        const QString& otherFileName) const
{
    if (m_location.engine != Engine::Sqlite)
        return schemaName(name) == schemaName(otherName);
    try {
        return QDir::cleanPath(databaseFile(name, fileName)).compare(QDir::cleanPath(databaseFile(otherName, otherFileName)),
                                                                     Qt::CaseInsensitive) == 0;
    } catch (const DbError&) {
        return false;
    }
}

Database Server::open(const QString& name, const QString& attachCommon, const Credentials& who, bool mustExist,
                      const QString& fileOverride) const
{
    requireValidName(name);
    if (!attachCommon.isEmpty())
        requireValidName(attachCommon);

    auto impl = std::make_shared<Database::Impl>();
    impl->connectionName = nextConnectionName();
    impl->engine = m_location.engine;
    impl->databaseName = name;

    QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(dialect().qtDriver()), impl->connectionName);
    if (m_location.engine == Engine::Sqlite) {
        const QString file = fileOverride.isEmpty() ? sqliteFile(name) : fileOverride;
        impl->storageName = file;
        if (mustExist && !QFileInfo::exists(file))
            throw DbError(QStringLiteral("Baza de date %1 nu exista pe server (%2).").arg(name, QDir::toNativeSeparators(file)));
        QDir().mkpath(m_location.folder);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        impl->storageName = schemaName(name);
        db.setHostName(m_location.host);
        db.setPort(m_location.port);
        db.setDatabaseName(m_location.database);
        if (!who.osAuthentication || !who.user.isEmpty())
            db.setUserName(who.user);
        if (!who.osAuthentication)
            db.setPassword(who.password);
    }
    if (!db.open()) {
        const QSqlError err = db.lastError();
        Database closer(impl); // removes the connection
        throw DbError(err.databaseText().isEmpty() ? err.text() : err.databaseText(), err.nativeErrorCode());
    }
    Database result(impl);
    if (m_location.engine == Engine::Sqlite) {
        result.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        result.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        registerSqliteFunctions(db);
        if (!attachCommon.isEmpty()) {
            const QString common = sqliteFile(attachCommon);
            if (!QFileInfo::exists(common))
                throw DbError(QStringLiteral("Baza de date %1 nu exista pe server.").arg(attachCommon));
            result.exec(QStringLiteral("ATTACH DATABASE ? AS comuntarv"), {common});
        }
    } else {
        // The system catalogue comes first (unnamed, so that new objects go to the database's
        // schema) and the session's temporary objects last: a name never resolves to an object
        // that someone put in front of the one meant.
        QString path = dialect().quoteIdentifier(schemaName(name));
        if (!attachCommon.isEmpty())
            path += QStringLiteral(", ") + dialect().quoteIdentifier(schemaName(attachCommon));
        path += QStringLiteral(", public, pg_temp");
        if (mustExist) {
            const QVariant found = result.scalar(
                QStringLiteral("SELECT 1 FROM information_schema.schemata WHERE schema_name = ?"), {schemaName(name)});
            if (!found.isValid())
                throw DbError(QStringLiteral("Baza de date %1 nu exista pe server.").arg(name));
        }
        result.exec(QStringLiteral("SET search_path TO ") + path);
        result.exec(QStringLiteral("SET client_min_messages TO WARNING"));
    }
    return result;
}

Database Server::openCommon(const Credentials& who, const QString& commonName) const
{
    return open(commonName, QString(), who, true);
}

Database Server::openFirm(const QString& firmName, const Credentials& who, const QString& commonName,
                          const QString& storedFile) const
{
    return open(firmName, commonName, who, true, databaseFile(firmName, storedFile));
}

Database Server::openServer(const Credentials& who) const
{
    if (m_location.engine != Engine::Postgres)
        throw DbError(QStringLiteral("Serverul incorporat (SQLite) nu are utilizatori."));
    return open(QStringLiteral("public"), QString(), who, false);
}

bool Server::databaseExists(const QString& name, const Credentials& who, const QString& fileName) const
{
    if (!isValidDatabaseName(name))
        return false;
    if (m_location.engine == Engine::Sqlite)
        return QFileInfo::exists(databaseFile(name, fileName));
    Database admin = open(QStringLiteral("public"), QString(), who, false);
    return admin
        .scalar(QStringLiteral("SELECT 1 FROM information_schema.schemata WHERE schema_name = ?"), {schemaName(name)})
        .isValid();
}

bool Server::isUnfinished(const QString& name, const QString& fileName) const
{
    return m_location.engine == Engine::Sqlite && isValidDatabaseName(name)
           && NewDatabase::isUnfinishedFile(databaseFile(name, fileName));
}

void Server::createDatabase(const QString& name, const Credentials& who) const
{
    requireValidName(name);
    if (databaseExists(name, who))
        throw DbError(QStringLiteral("Baza de date %1 exista deja pe server.").arg(name));
    if (m_location.engine == Engine::Sqlite) {
        if (!QDir().mkpath(m_location.folder))
            throw DbError(QStringLiteral("Nu pot crea folderul serverului %1.").arg(QDir::toNativeSeparators(m_location.folder)));
        Database created = open(name, QString(), who, false); // opening creates the file
        created.exec(QStringLiteral("PRAGMA user_version=0"));
        return;
    }
    Database admin = open(QStringLiteral("public"), QString(), who, false);
    admin.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext SCHEMA public"));
    admin.exec(QStringLiteral("CREATE SCHEMA ") + dialect().quoteIdentifier(schemaName(name)));
}

void Server::dropDatabase(const QString& name, const Credentials& who) const
{
    requireValidName(name);
    if (m_location.engine == Engine::Sqlite) {
        const QString file = sqliteFile(name);
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + suffix);
        if (QFileInfo::exists(file))
            throw DbError(QStringLiteral("Nu pot sterge fisierul bazei de date %1.").arg(QDir::toNativeSeparators(file)));
        return;
    }
    Database admin = open(QStringLiteral("public"), QString(), who, false);
    admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS ") + dialect().quoteIdentifier(schemaName(name)) + QStringLiteral(" CASCADE"));
}

bool Server::mayCreateDatabases(const Credentials& who) const
{
    if (m_location.engine == Engine::Sqlite) {
        const QFileInfo folder(m_location.folder);
        return folder.exists() ? folder.isDir() && folder.isWritable() : true;
    }
    Database admin = open(QStringLiteral("public"), QString(), who, false);
    return admin.scalar(QStringLiteral("SELECT has_database_privilege(current_database(), 'CREATE')")).toBool();
}

bool Server::isDamageError(const DbError& error) const
{
    // SQLITE_CORRUPT and SQLITE_NOTADB; a PostgreSQL server reports damage as a failed statement.
    return m_location.engine == Engine::Sqlite
           && (error.nativeCode() == QLatin1String("11") || error.nativeCode() == QLatin1String("26"));
}

} // namespace tarvix::db
