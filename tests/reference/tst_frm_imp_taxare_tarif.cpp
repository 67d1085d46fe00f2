/*
 * Loads the tariff rates window for one code and one year and checks its grid, labels, messages
 * and Excel copy on SQLite and PostgreSQL. TaxFixture creates the common database and publishes it
 * through AppState, so it is built before the window it serves. The window lives on the stack and
 * gets its data from apply(). Afterwards loadFailed() and the message log tell three outcomes
 * apart: rates found with no message, no rates with one message but no failure, and a failed call
 * with one message and the failure flag set.
 */
#include "support/TempInstallation.h"
#include "support/TestServer.h"

#include "core/XlsxReader.h"
#include "reference/Frm_IMP_Taxare_Tarif.h"
#include "session/AppState.h"
#include "widgets/DataGrid.h"
#include "widgets/DesktopService.h"
#include "widgets/MessageBox.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QTest>

using namespace tarvix;
using tarvix::db::Engine;
using tarvix::test::TestServer;
using tarvix::ui::DataGrid;
using tarvix::ui::MessageBox;

namespace {

// The sample tariff's common database, and the rates request of one code and year.
struct TaxFixture {
    // The connection is put into the shared AppState because the request carries only a procedure
    // name, a code and a year, and no database.
    explicit TaxFixture(Engine engine) : server(engine)
    {
        common = server.createCommon();
        AppState::instance().CommonConnection = common;
    }
    // The year travels as text, not as a number, so that a test can also hand over an empty one.
    static TariffTaxRequest request(const QString& code, const QString& year)
    {
        return TariffTaxRequest{QStringLiteral("SP_IMP_Taxare_Tarif"), code, year};
    }

    // Members are destroyed in reverse order, so the fixture's own database handle goes before the
    // server that created it.
    TestServer server;
    test::TempInstallation installation;
    db::Database common;
};

DataGrid* tariffTaxGrid(QWidget* window)
{
    return window->findChild<DataGrid*>(QStringLiteral("GridTaxare"));
}

QString label(QWidget* window, const char* name)
{
    return window->findChild<QLabel*>(QLatin1String(name))->text();
}

QStringList columnValues(QWidget* window, int column)
{
    QStringList values;
    for (int row = 0; row < tariffTaxGrid(window)->recordCount(); ++row)
        values << tariffTaxGrid(window)->cellValue(row, column).toString();
    return values;
}

// The three lists of a row run in parallel: the same position in each describes one line of the
// grid. In the 2006 case, position 0 means preference 100 with duty 25 and commission 0.5, and
// position 1 means 30A with duty 15 and commission 0. A new case needs lists of equal length, in
// the order the grid shows its rows.
void addCases()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("year");
    QTest::addColumn<QStringList>("preferences");
    QTest::addColumn<QStringList>("duties");
    QTest::addColumn<QStringList>("commissions");
    QTest::addColumn<QString>("description");
    for (const Engine engine : {Engine::Sqlite, Engine::Postgres}) {
        const QByteArray name = TestServer::engineName(engine).toLatin1();
        // 2007 to 2010: the conventional duty, a preferential rate and two exemptions.
        QTest::newRow(name + " tricouri 2008") << engine << QStringLiteral("61091000000") << 2008
                                               << QStringList{"100", "200", "30D", "30F"}
                                               << QStringList{"12", "9.6", "EX", "EX"} << QStringList{"0", "0", "0", "0"}
                                               << QStringLiteral("Tricouri si maiouri din bumbac, tricotate sau crosetate");
        // 2006: the customs commission is due on the conventional duty only.
        QTest::newRow(name + " carne 2006") << engine << QStringLiteral("02011000000") << 2006
                                            << QStringList{"100", "30A", "30C"} << QStringList{"25", "15", "20"}
                                            << QStringList{"0.5", "0", "0"}
                                            << QStringLiteral("Carcase sau semicarcase de bovine, proaspete sau refrigerate");
    }
}

} // namespace

class TestFrmImpTaxareTarif : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row, even a failed one. It matters for the Excel test,
    // whose handler refers to a local list that is gone once the test function returns.
    void cleanup() { ui::DesktopService::removeHandler(); }

    void showsTheRatesOfTheCodeForTheYear_data() { addCases(); }
    void showsTheRatesOfTheCodeForTheYear()
    {
        TARVIX_ENGINE();
        QFETCH(QString, code);
        QFETCH(int, year);
        QFETCH(QStringList, preferences);
        QFETCH(QStringList, duties);
        QFETCH(QStringList, commissions);
        QFETCH(QString, description);
        TaxFixture f(engine);
        const TariffTaxRequest rates = f.request(code, QString::number(year));
        Frm_IMP_Taxare_Tarif window;
        window.apply(rates);

        QVERIFY(!window.loadFailed());
        QVERIFY(MessageBox::log().isEmpty());
        QCOMPARE(window.windowTitle(), QStringLiteral("Tarif vamal - Taxare "));
        QVERIFY(!(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        DataGrid* g = tariffTaxGrid(&window);
        QVERIFY(!g->allowUpdate() && !g->allowAddNew() && !g->allowDelete());
        QCOMPARE(g->fieldName(0), QStringLiteral("HS11_COD"));
        QCOMPARE(g->caption(1), QStringLiteral("DESCRIERE"));
        // The columns are located by field name in the loaded rates, so the value checks below
        // don't depend on column positions.
        const int prefColumn = window.rates().indexOf(QStringLiteral("Pref_COD"));
        const int dutyColumn = window.rates().indexOf(QStringLiteral("Taxa_Vamala"));
        const int commissionColumn = window.rates().indexOf(QStringLiteral("Comision"));
        // Whole lists are compared, which checks the number of rows and their order together with
        // the values.
        QCOMPARE(columnValues(&window, prefColumn), preferences);
        QCOMPARE(columnValues(&window, dutyColumn), duties);
        QCOMPARE(columnValues(&window, commissionColumn), commissions);
        QCOMPARE(label(&window, "Lbl_CodVamal"), code);
        QCOMPARE(label(&window, "Lbl_DESC"), description);

        // The labels follow the current row.
        g->setCurrentCell(g->recordCount() - 1, 0);
        // The expected texts are the same as before the move, so this shows that going to the last
        // row leaves both labels correctly filled.
        QCOMPARE(label(&window, "Lbl_CodVamal"), code);
        QCOMPARE(label(&window, "Lbl_DESC"), description);
    }

    // A year the code has no rates for, and a row without a year (handed over as empty text).
    void yearWithoutRatesSaysSo_data()
    {
        // Here the year column is text, unlike the int used in addCases(), because one row passes
        // no year at all.
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("year");
        for (const Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toLatin1();
            QTest::newRow(name + " year without rates") << engine << QStringLiteral("08051010000") << QStringLiteral("2011");
            QTest::newRow(name + " no year") << engine << QStringLiteral("61091000000") << QString();
        }
    }
    void yearWithoutRatesSaysSo()
    {
        TARVIX_ENGINE();
        QFETCH(QString, code);
        QFETCH(QString, year);
        TaxFixture f(engine);
        const TariffTaxRequest rates = f.request(code, year); // 08051010000 is only rated in 2006
        Frm_IMP_Taxare_Tarif window;
        window.apply(rates);
        // Finding no rates counts as a completed load, even though an error message is shown. The
        // failing-procedure test expects the opposite flag.
        QVERIFY(!window.loadFailed());
        QCOMPARE(MessageBox::log().size(), 1);
        // For 2011 the text is "Nu exista anul : 2011"; for the empty year it ends right after the
        // colon and space.
        QCOMPARE(MessageBox::log().first().text, QStringLiteral("Nu exista anul : ") + year);
        QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
        QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Error);
        QCOMPARE(tariffTaxGrid(&window)->recordCount(), 0);
        QCOMPARE(label(&window, "Lbl_CodVamal"), QString());
        QCOMPARE(label(&window, "Lbl_DESC"), QString());
    }

    // A failed call is an error, not an empty window that would read as "no rates".
    void failingProcedureShowsItsError_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("dropPreferences");
        for (const Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toLatin1();
            // Zero is handed over as a year and must end as a failed call, whereas 2011 for a code
            // without rates ends as a normal load with no rows.
            QTest::newRow(name + " not a year") << engine << QStringLiteral("0") << false;
            QTest::newRow(name + " table missing") << engine << QStringLiteral("2008") << true;
        }
    }
    void failingProcedureShowsItsError()
    {
        TARVIX_ENGINE();
        QFETCH(QString, year);
        QFETCH(bool, dropPreferences);
        TaxFixture f(engine);
        // The table is dropped after the fixture has created the database and before the window
        // loads, so the failure happens inside apply().
        if (dropPreferences)
            TARVIX_DB(f.common.exec(QStringLiteral("DROP TABLE HS_8_Pref")));
        const TariffTaxRequest rates = f.request(QStringLiteral("61091000000"), year);
        Frm_IMP_Taxare_Tarif window;
        window.apply(rates);
        QVERIFY(window.loadFailed());
        QCOMPARE(MessageBox::log().size(), 1);
        QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
        QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Error);
        // Title and icon are the same as in the no-rates message, so only the text can show that
        // this is a different error.
        QVERIFY(!MessageBox::log().first().text.startsWith(QStringLiteral("Nu exista anul")));
        QCOMPARE(tariffTaxGrid(&window)->recordCount(), 0);
    }

    void excelCopiesTheRowsAndCloseCloses_data() { test::addEngineRows(); }
    void excelCopiesTheRowsAndCloseCloses()
    {
        TARVIX_ENGINE();
        TaxFixture f(engine);
        // The same year that has no rates for 08051010000 gives four for this code: whether a year
        // exists is decided per code.
        const TariffTaxRequest rates = f.request(QStringLiteral("61091000000"), QStringLiteral("2011"));
        QList<QUrl> opened;
        // Collects the URL the window asks to open, which is the test's only way to learn where
        // the workbook was written.
        ui::DesktopService::installHandler([&](const QUrl& url) {
            opened << url;
            return true;
        });
        Frm_IMP_Taxare_Tarif window;
        window.apply(rates);
        // Shown explicitly so that the visibility check at the end proves something; a window that
        // was not shown would pass it anyway.
        window.show();
        QTest::mouseClick(window.findChild<QAbstractButton*>(QStringLiteral("Cmd_Excel")), Qt::LeftButton);
        // Also guards the first() calls below, which need a non-empty list.
        QCOMPARE(opened.size(), 1);
        const XlsxReader::Rows rows = XlsxReader::readSheet(opened.first().toLocalFile());
        // The rows are already in memory, and deleting the workbook before the comparisons means a
        // failed one leaves no file behind.
        QFile::remove(opened.first().toLocalFile());
        // One header row plus the four rates of this code.
        QCOMPARE(rows.size(), 1 + 4);
        QCOMPARE(rows.first().first().toString(), QStringLiteral("HS11_COD"));
        QCOMPARE(rows.first().size(), window.rates().fieldCount());
        // Sheet row 0 is the header, so row 2 is the second rate, with the duty 9.6 that the 2008
        // case also lists second.
        QCOMPARE(rows.at(2).at(window.rates().indexOf(QStringLiteral("Taxa_Vamala"))).toString(), QStringLiteral("9.6"));
        QVERIFY(MessageBox::log().isEmpty());

        QTest::mouseClick(window.findChild<QAbstractButton*>(QStringLiteral("CmdInchide")), Qt::LeftButton);
        // Closing is checked by visibility because the window is a local object and is destroyed
        // only when the function returns.
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestFrmImpTaxareTarif)
#include "tst_frm_imp_taxare_tarif.moc"
