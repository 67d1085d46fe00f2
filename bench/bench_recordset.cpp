// Opens a record set and its model over 1,000,000 generated rows in a temporary SQLite file
// and prints the time to the first page of rows, to a late page, and the resident memory.

#include "BenchSupport.h"
#include "database/DbError.h"
#include "database/RecordSet.h"
#include "database/Server.h"
#include "widgets/RecordSetModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace tarvix;

using bench::report;
using bench::residentKb;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int rows = 1000000;
    QTemporaryDir dir;
    db::ServerLocation location;
    location.folder = dir.path();
    const db::Server server(location);

    try {
        QElapsedTimer timer;
        timer.start();
        db::Database database = bench::createBenchRows(server, rows);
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
