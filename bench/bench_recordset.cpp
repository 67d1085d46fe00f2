// Opens a record set and its model over 1,000,000 generated rows in a temporary SQLite file
// and prints the time to the first page of rows, to a late page, and the resident memory.

#include "database/Credentials.h"
#include "database/DbError.h"
#include "database/RecordSet.h"
#include "database/Server.h"
#include "database/TransactionGuard.h"
#include "widgets/RecordSetModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace tarvix;

namespace {

// VmRSS of this process in kB, from /proc/self/status.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

void report(const char* what, const QElapsedTimer& timer)
{
    std::printf("%-34s %8lld ms   VmRSS %8ld kB\n", what, static_cast<long long>(timer.elapsed()), residentKb());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int rows = 1000000;
    QTemporaryDir dir;
    db::ServerLocation location;
    location.folder = dir.path();
    const db::Server server(location);
    const db::Credentials who = db::Credentials::os();

    try {
        server.createDatabase(QStringLiteral("Bench"), who);
        db::Database database = server.openCommon(who, QStringLiteral("Bench"));
        QElapsedTimer timer;
        timer.start();
        database.exec(QStringLiteral("CREATE TABLE Bench_Rows (Id INTEGER PRIMARY KEY, Cod TEXT COLLATE NOCASE, "
                                     "Suma NUMERIC(19,6), Data DATE)"));
        {
            db::TransactionGuard tx(database);
            database.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                         "INSERT INTO Bench_Rows (Id, Cod, Suma, Data) "
                                         "SELECT i, 'C' || (i % 9973), i * 0.25, date('2024-01-01', (i % 365) || ' days') FROM n"),
                          {rows});
            tx.commit();
        }
        report("generated 1,000,000 rows", timer);

        timer.restart();
        db::RecordSetOptions options;
        options.sql = QStringLiteral("SELECT Id, Cod, Suma, Data FROM Bench_Rows");
        options.table = QStringLiteral("Bench_Rows");
        options.keyColumns = {QStringLiteral("Id")};
        options.orderBy = {{QStringLiteral("Id"), false}};
        auto records = db::RecordSet::open(database, options);
        ui::RecordSetModel model(records.get());
        const int count = model.rowCount();
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                model.index(r, c).data();
        report("count and first page", timer);

        timer.restart();
        const QVariant late = model.index(987654, 0).data();
        report("a late page", timer);

        timer.restart();
        records->setSort({{QStringLiteral("Cod"), true}});
        model.index(0, 0).data();
        report("sorted by another column", timer);

        std::printf("rows %d, late row id %s, rows in memory %d\n", count, qPrintable(late.toString()),
                    records->rowsInMemory());
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
