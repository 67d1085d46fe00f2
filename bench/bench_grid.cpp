// Opens a data grid bound to a record set over 1,000,000 generated rows in a temporary SQLite
// file and prints the time from opening the record set to the grid's first paint, the time to
// paint the last rows after a jump to the end, and the resident memory before and after.
// Runs offscreen unless a platform is set, and ends by itself.

#include "BenchSupport.h"
#include "database/DbError.h"
#include "database/RecordSet.h"
#include "database/Server.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/RecordSetModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>

using namespace tarvix;

using bench::report;
using bench::residentKb;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
        {
            // Fonts, style and painting machinery load with the first widget painted: an empty
            // grid takes that cost, so that the numbers below are the rows' own.
            ui::DataGrid warmUp;
            warmUp.resize(1000, 700);
            warmUp.show();
            warmUp.grab();
        }
        report("an empty grid painted", timer);
        const long before = residentKb();

        timer.restart();
        db::RecordSetOptions options;
        options.sql = QStringLiteral("SELECT Id, Cod, Descriere, Suma, Data FROM Bench_Rows");
        options.orderBy = {{QStringLiteral("Id"), false}};
        auto records = db::RecordSet::open(database, options);
        ui::RecordSetModel model(records.get());
        ui::DataGrid grid;
        ui::BindGridToRecordSet(grid, model, [database] { return database; });
        grid.resize(1000, 700);
        grid.show();
        const QPixmap first = grid.grab();
        report("open to first paint", timer);
        const long afterFirstPaint = residentKb();

        timer.restart();
        grid.setCurrentCell(grid.recordCount() - 1, 1);
        const QPixmap last = grid.grab();
        report("jump to the last row and paint", timer);

        std::printf("rows %d, rows in memory %d, painted %dx%d\n", grid.recordCount(), records->rowsInMemory(),
                    first.width(), first.height());
        std::printf("VmRSS before opening %ld kB, after first paint %ld kB (+%ld kB), after the jump %ld kB\n", before,
                    afterFirstPaint, afterFirstPaint - before, residentKb());
        Q_UNUSED(last);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
