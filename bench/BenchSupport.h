#pragma once

// What the benchmarks share: the resident memory of the process, a timed report line, and a
// table of generated rows in a fresh SQLite database.

#include "database/Credentials.h"
#include "database/Server.h"
#include "database/TransactionGuard.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace tarvix::bench {

// VmRSS of this process in kB, from /proc/self/status.
inline long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

inline void report(const char* what, const QElapsedTimer& timer)
{
    std::printf("%-40s %8lld ms   VmRSS %8ld kB\n", what, static_cast<long long>(timer.elapsed()), residentKb());
}

// A database "Bench" on the server with the table Bench_Rows (Id, Cod, Descriere, Suma, Data)
// holding `rows` generated rows.
inline db::Database createBenchRows(const db::Server& server, int rows)
{
    const db::Credentials who = db::Credentials::os();
    server.createDatabase(QStringLiteral("Bench"), who);
    db::Database database = server.openCommon(who, QStringLiteral("Bench"));
    database.exec(QStringLiteral("CREATE TABLE Bench_Rows (Id INTEGER PRIMARY KEY, Cod TEXT COLLATE NOCASE, "
                                 "Descriere TEXT, Suma NUMERIC(19,6), Data DATE)"));
    db::TransactionGuard tx(database);
    database.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                 "INSERT INTO Bench_Rows (Id, Cod, Descriere, Suma, Data) "
                                 "SELECT i, 'C' || (i % 9973), 'Descriere randul ' || i, i * 0.25, "
                                 "date('2024-01-01', (i % 365) || ' days') FROM n"),
                  {rows});
    tx.commit();
    return database;
}

} // namespace tarvix::bench
