#pragma once

#include <QString>

namespace tarvix::test::cluster {

// The PostgreSQL test cluster that scripts/pg-test-server starts, found through
// TARVIX_PG_HOST, TARVIX_PG_PORT and TARVIX_PG_USER (its administrator).
QString host();
int port();
QString user();

// Runs one statement on the cluster's maintenance database; false (and the error) when it
// cannot connect or the statement fails.
bool admin(const QString& sql, QString* error = nullptr);

// A connection to the cluster's maintenance database kept open for several statements (an
// advisory lock lives as long as it). Throws DbError when it cannot connect.
class AdminConnection {
public:
    AdminConnection();
    ~AdminConnection();
    AdminConnection(const AdminConnection&) = delete;
    AdminConnection& operator=(const AdminConnection&) = delete;

    // Throws DbError with the server's message when the statement fails.
    void exec(const QString& sql) const;
    // Whether the cluster has a database of that name.
    bool hasDatabase(const QString& name) const;

private:
    QString m_name;
};

} // namespace tarvix::test::cluster
