#pragma once

#include "ServerEngine.h"

namespace tarvix::db {

// A server that keeps each database as an SQLite file <name>.sqlite (or a file named for it)
// in one folder, the one place every workstation reaches.
class SqliteServer final : public ServerEngine {
public:
    explicit SqliteServer(QString folder) : m_folder(std::move(folder)) {}

    // The file of the database `name` in `folder`.
    static QString fileIn(const QString& folder, const QString& name);
    // The temporary file a creation of the database `name` builds it in (a pattern for
    // QTemporaryFile), and whether a file of the folder is one (or its journal).
    static QString creationPattern(const QString& folder, const QString& name);
    static bool isCreationFile(const QString& fileName);
    // The lock every running creation of a database in `folder` holds shared (NewDatabase):
    // whoever takes it alone knows that every creation file is left over.
    static QString creationsLockFile(const QString& folder);

    QString databasePlace() const override;
    bool isDatabasePlace(const QString& typed) const override;
    QString databaseFile(const QString& name, const QString& fileName) const override;
    QString fileNameRefusal(const QString& fileName) const override;
    QString storedLocation(const QString& name, const QString& fileName) const override;
    bool placeTaken(const Server& server, const QString& name, const QString& fileName,
                    const Credentials& who) const override;
    bool sharePlace(const QString& name, const QString& fileName, const QString& otherName,
                    const QString& otherFileName) const override;
    bool databaseExists(const Server& server, const QString& name, const Credentials& who,
                        const QString& fileName) const override;
    bool isUnfinished(const QString& name, const QString& fileName) const override;
    void createDatabase(const Server& server, const QString& name, const Credentials& who) const override;
    void dropDatabase(const Server& server, const QString& name, const Credentials& who) const override;
    bool mayCreateDatabases(const Server& server, const Credentials& who) const override;
    bool isDamageError(const DbError& error) const override;
    QString configure(QSqlDatabase& connection, const QString& name, const Credentials& who, bool mustExist,
                      const QString& file) const override;
    void prepare(const Database& db, const QString& name, const QString& attachCommon, bool mustExist) const override;
    QString writeTurnsFile() const override;
    void removeLeftovers() const override;

private:
    QString m_folder;
};

} // namespace tarvix::db
