#pragma once

#include "ServerEngine.h"

namespace tarvix::db {

// A PostgreSQL server: one database of it holds each Tarvix database as a schema named
// after it in lower case; the logins of the server are the program's users.
class PostgresServer final : public ServerEngine {
public:
    explicit PostgresServer(ServerLocation location) : m_location(std::move(location)) {}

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

private:
    ServerLocation m_location;
};

} // namespace tarvix::db
