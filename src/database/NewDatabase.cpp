#include "NewDatabase.h"

#include "DbError.h"
#include "Dialect.h"
#include "SqliteServer.h"
#include "TransactionGuard.h"

#include "core/FileLock.h"
#include "core/KillPoint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace tarvix::db {

namespace {

// The SQLite header's application id of a database still being made ("TVNW").
constexpr quint32 unfinishedMark = 0x54564e57;

void removeFileSet(const QString& file)
{
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(file + suffix);
}

} // namespace

bool NewDatabase::isUnfinishedFile(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = f.read(72);
    if (header.size() < 72 || !header.startsWith("SQLite format 3"))
        return false;
    const auto* id = reinterpret_cast<const uchar*>(header.constData() + 68);
    return ((quint32(id[0]) << 24) | (quint32(id[1]) << 16) | (quint32(id[2]) << 8) | quint32(id[3])) == unfinishedMark;
}

NewDatabase::NewDatabase(const Server& server, const QString& name, const Credentials& who, const QString& commonName,
                         const QString& fileName)
    : m_server(server), m_name(name)
{
    if (!Server::isValidDatabaseName(name))
        throw DbError(QStringLiteral("Numele bazei de date \"%1\" nu este valid.").arg(name));
    const QString refusal = fileName.isEmpty() ? QString() : server.fileNameRefusal(fileName);
    if (!refusal.isEmpty())
        throw DbError(refusal);
    if (server.engine() == Engine::Sqlite) {
        m_file = server.databaseFile(name, fileName);
        if (!QDir().mkpath(server.location().folder))
            throw DbError(QStringLiteral("Nu pot crea folderul serverului %1.")
                              .arg(QDir::toNativeSeparators(server.location().folder)));
        // What killed creations left goes first; this one is marked as running for as long as it
        // lasts, so that no other process takes its file for a leftover.
        server.removeLeftovers();
        m_running = std::make_unique<FileLock>(SqliteServer::creationsLockFile(server.location().folder));
        m_running->lock(FileLock::Mode::Shared);
        // A name of its own, made exclusively: two workstations never build in one file.
        QTemporaryFile temp(SqliteServer::creationPattern(server.location().folder, name));
        temp.setAutoRemove(false);
        if (!temp.open())
            throw DbError(QStringLiteral("Nu pot crea fisierul bazei de date %1: %2").arg(name, temp.errorString()));
        m_tempFile = temp.fileName();
        temp.close();
        try {
            m_db = server.open(name, commonName, who, false, m_tempFile);
            m_db.exec(QStringLiteral("PRAGMA main.application_id=%1").arg(unfinishedMark));
        } catch (...) {
            removeOwnFile();
            throw;
        }
        return;
    }
    m_db = server.open(name, commonName, who, false);
    m_tx = std::make_unique<TransactionGuard>(m_db);
    m_db.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext SCHEMA public"));
    if (server.databaseExists(name, who))
        throw DbError(QStringLiteral("Baza de date %1 exista deja pe server.").arg(name));
    m_db.exec(QStringLiteral("CREATE SCHEMA ") + m_db.dialect().quoteIdentifier(Server::schemaName(name)));
}

NewDatabase::~NewDatabase()
{
    if (m_published)
        return;
    m_tx.reset(); // rolls the schema back
    removeOwnFile();
}

void NewDatabase::removeOwnFile()
{
    m_db.close();
    if (!m_tempFile.isEmpty())
        removeFileSet(m_tempFile);
}

void NewDatabase::publish(const Database& common, const std::function<void(const Database&)>& record)
{
    if (m_tx) {
        record(m_db);
        KillPoint::reach("database-registered");
        m_tx->commit();
        m_published = true;
        m_tx.reset();
        return;
    }

    // Everything goes into the file itself before it is moved: no journal beside it.
    m_db.exec(QStringLiteral("PRAGMA main.journal_mode=DELETE"));
    m_db.close();
    const QString& file = m_file;
    {
        TransactionGuard tx(common);
        // Written first, so that the common database is held from here to the commit: a second
        // workstation making the same name waits here and then finds the name taken.
        record(common);
        KillPoint::reach("database-registered");
        if (QFile::exists(file)) {
            if (!isUnfinishedFile(file))
                throw DbError(QStringLiteral("Baza de date %1 exista deja pe server (%2).")
                                  .arg(m_name, QDir::toNativeSeparators(file)));
            removeFileSet(file); // left by a creation that was killed before its commit
        }
        if (!QFile::rename(m_tempFile, file))
            throw DbError(QStringLiteral("Nu pot crea fisierul bazei de date %1.").arg(QDir::toNativeSeparators(file)));
        KillPoint::reach("database-placed");
        try {
            tx.commit();
        } catch (...) {
            QFile::rename(file, m_tempFile); // still ours: back to the temporary name, removed below
            throw;
        }
    }
    m_published = true;
    KillPoint::reach("database-committed");
    try {
        m_server.open(m_name, QString(), Credentials::os(), true, m_file).exec(QStringLiteral("PRAGMA application_id=0"));
    } catch (const DbError&) {
        // The mark only matters while the database has no registration.
    }
}

} // namespace tarvix::db
