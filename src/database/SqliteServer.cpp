/*
 * Maps database names to ".sqlite" files in the one folder the object holds, and finds, creates,
 * opens and deletes them there. A name or a stored file name becomes a path through fileIn or
 * databaseFile; the latter keeps just the last part of a stored path, so the result stays in the
 * folder. Opening takes two steps: configure sets the file and the options before the connection
 * opens, and prepare then sets up the open connection. Dot-named files beside the databases serve
 * as locks and as databases still being built.
 */
#include "SqliteServer.h"

#include "DbError.h"
#include "NewDatabase.h"
#include "Server.h"
#include "SqliteFunctions.h"

#include "core/FileHelpers.h"
#include "core/FileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace tarvix::db {

namespace {

const QString sqliteSuffix = QStringLiteral(".sqlite");

// A file name without the ".sqlite" it may end with.
QString withoutSuffix(const QString& fileName)
{
    // The suffix is cut once and in any case: "Firma.SQLITE" gives "Firma", "a.sqlite.sqlite"
    // gives "a.sqlite".
    return fileName.endsWith(sqliteSuffix, Qt::CaseInsensitive) ? fileName.chopped(sqliteSuffix.size()) : fileName;
}

// Empty when the name may be used, otherwise the message to show. "firma" and "firma.sqlite" get
// the same answer, since the suffix is cut before the test.
QString plainNameRefusal(const QString& fileName)
{
    if (IsSafeFileStem(withoutSuffix(fileName)))
        return {};
    return QStringLiteral("Numele fisierului bazei de date \"%1\" nu este valid: scrieti doar numele fisierului, fara "
                          "folder, fara spatii la capete, fara \"..\" si fara caracterele \\ / : * ? \" < > | "
                          "(cel mult 64 de caractere).").arg(fileName);
}

} // namespace

QString SqliteServer::fileIn(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name + sqliteSuffix);
}

QString SqliteServer::creationPattern(const QString& folder, const QString& name)
{
    // QTemporaryFile replaces XXXXXX, so two creations of one name get different files. The form
    // must stay one that isCreationFile recognises.
    return QDir(folder).filePath(QStringLiteral(".%1.XXXXXX.creare").arg(name));
}

bool SqliteServer::isCreationFile(const QString& fileName)
{
    // What matches here is what removeLeftovers deletes. ".firma.a1B2c3.creare-wal" matches, the
    // ending being one of SQLite's side files; ".firma.abc.creare" does not, its middle part
    // having fewer than six characters.
    static const QRegularExpression pattern(
        QStringLiteral("^\\.[A-Za-z0-9_]+\\.[^.]{6,}\\.creare(-wal|-shm|-journal)?$"));
    return pattern.match(fileName).hasMatch();
}

QString SqliteServer::creationsLockFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral(".creari.lacat"));
}

QString SqliteServer::writeTurnsFile() const
{
    return QDir(m_folder).filePath(QStringLiteral(".scriere.lacat"));
}

void SqliteServer::removeLeftovers() const
{
    const QDir folder(m_folder);
    if (!folder.exists())
        return;
    // Exclusive conflicts with the shared lock of a running creation. The lock object stays in
    // scope through the loop, so that no creation starts while files are being deleted.
    FileLock creations(creationsLockFile(m_folder));
    if (!creations.tryLock(FileLock::Mode::Exclusive))
        return; // a creation is running (or the folder is read-only): its file is not left over
    // Hidden is needed: creation files start with a dot, and on Unix-like systems QDir leaves such
    // names out without it.
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (isCreationFile(entry))
            QFile::remove(folder.filePath(entry));
    }
}

QString SqliteServer::databasePlace() const
{
    return QDir::toNativeSeparators(m_folder + QLatin1Char('/'));
}

bool SqliteServer::isDatabasePlace(const QString& typed) const
{
    // cleanPath drops the trailing slash, so the text databasePlace gives is recognised when it is
    // typed back.
    return QDir::cleanPath(QDir::fromNativeSeparators(typed)) == QDir::cleanPath(m_folder);
}

QString SqliteServer::databaseFile(const QString& name, const QString& fileName) const
{
    if (fileName.isEmpty())
        return fileIn(m_folder, name);
    // A stored path may come from another workstation's drive letters or from another
    // program: its folder is never followed.
    const QString last = fileName.mid(std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\'))) + 1);
    // "D:\date\firma.SQLITE" leaves "firma.SQLITE" to judge. With no separator both searches give
    // -1, so mid(0) keeps the whole text.
    const QString refusal = plainNameRefusal(last);
    if (!refusal.isEmpty())
        throw DbError(refusal);
    // The suffix is cut and put back, so "firma" and "firma.SQLITE" both lead to "firma.sqlite".
    return QDir(m_folder).filePath(withoutSuffix(last) + sqliteSuffix);
}

QString SqliteServer::fileNameRefusal(const QString& fileName) const
{
    // The text is judged whole, whereas databaseFile first cuts the folder part off.
    return plainNameRefusal(fileName);
}

QString SqliteServer::storedLocation(const QString& name, const QString& fileName) const
{
    return QDir::toNativeSeparators(databaseFile(name, fileName));
}

bool SqliteServer::placeTaken(const Server&, const QString& name, const QString& fileName, const Credentials&) const
{
    const QFileInfo file(databaseFile(name, fileName));
    // A file left by an unfinished creation does not take the place.
    if (file.exists())
        return !isUnfinished(name, fileName);
    // Where the file system regards case, "Firma.sqlite" may exist while "firma.sqlite" does not;
    // names that differ only by case count as the same place, as in sharePlace.
    const QStringList present = file.dir().entryList(QDir::Files | QDir::Hidden);
    return std::any_of(present.cbegin(), present.cend(),
                       [&](const QString& entry) { return entry.compare(file.fileName(), Qt::CaseInsensitive) == 0; });
}

bool SqliteServer::sharePlace(const QString& name, const QString& fileName, const QString& otherName,
                              const QString& otherFileName) const
{
    try {
        return QDir::cleanPath(databaseFile(name, fileName)).compare(QDir::cleanPath(databaseFile(otherName, otherFileName)),
                                                                     Qt::CaseInsensitive) == 0;
    } catch (const DbError&) {
        // A refused file name leads to no file, so it shares none.
        return false;
    }
}

bool SqliteServer::databaseExists(const Server&, const QString& name, const Credentials&, const QString& fileName) const
{
    return QFileInfo::exists(databaseFile(name, fileName));
}

bool SqliteServer::isUnfinished(const QString& name, const QString& fileName) const
{
    return NewDatabase::isUnfinishedFile(databaseFile(name, fileName));
}

void SqliteServer::createDatabase(const Server& server, const QString& name, const Credentials& who) const
{
    if (!QDir().mkpath(m_folder))
        throw DbError(QStringLiteral("Nu pot crea folderul serverului %1.").arg(QDir::toNativeSeparators(m_folder)));
    Database created = server.open(name, QString(), who, false); // opening creates the file
    created.exec(QStringLiteral("PRAGMA user_version=0"));
}

void SqliteServer::dropDatabase(const Server&, const QString& name, const Credentials&) const
{
    const QString file = fileIn(m_folder, name);
    // In WAL mode SQLite may keep these two files beside the database. The results of remove are
    // ignored because a file may be absent; the check of the main file below decides, so dropping
    // a database that has no file succeeds.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(file + suffix);
    if (QFileInfo::exists(file))
        throw DbError(QStringLiteral("Nu pot sterge fisierul bazei de date %1.").arg(QDir::toNativeSeparators(file)));
}

bool SqliteServer::mayCreateDatabases(const Server&, const Credentials&) const
{
    const QFileInfo folder(m_folder);
    // A folder not there yet counts as yes, because createDatabase makes it and reports a failure
    // itself.
    return folder.exists() ? folder.isDir() && folder.isWritable() : true;
}

bool SqliteServer::isDamageError(const DbError& error) const
{
    // SQLITE_CORRUPT and SQLITE_NOTADB.
    return error.nativeCode() == QLatin1String("11") || error.nativeCode() == QLatin1String("26");
}

QString SqliteServer::configure(QSqlDatabase& connection, const QString& name, const Credentials&, bool mustExist,
                                const QString& fileOverride) const
{
    const QString file = fileOverride.isEmpty() ? fileIn(m_folder, name) : fileOverride;
    // SQLite by default creates a missing file on opening, so its absence has to be caught before.
    if (mustExist && !QFileInfo::exists(file))
        throw DbError(QStringLiteral("Baza de date %1 nu exista pe server (%2).").arg(name, QDir::toNativeSeparators(file)));
    QDir().mkpath(m_folder);
    connection.setDatabaseName(file);
    // In milliseconds: a statement that meets another connection's lock retries for up to ten
    // seconds before it fails as busy. The option takes effect only if set before the connection
    // opens.
    connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    return file;
}

void SqliteServer::prepare(const Database& db, const QString&, const QString& attachCommon, bool) const
{
    // SQLite keeps this setting per connection, not in the file, so each new connection needs it.
    db.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    db.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    registerSqliteFunctions(db.handle());
    if (!attachCommon.isEmpty()) {
        const QString common = fileIn(m_folder, attachCommon);
        // Checked first because ATTACH would create an absent file as an empty database.
        if (!QFileInfo::exists(common))
            throw DbError(QStringLiteral("Baza de date %1 nu exista pe server.").arg(attachCommon));
        // The path is bound as a parameter, so a quote in the folder's name needs no escaping.
        // Queries reach the attached tables through the prefix comuntarv.
        db.exec(QStringLiteral("ATTACH DATABASE ? AS comuntarv"), {common});
    }
}

} // namespace tarvix::db
