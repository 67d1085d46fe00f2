#include "support/TestServer.h"

#include "database/RecordSet.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/MessageBox.h"
#include "widgets/RecordSetModel.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;
using namespace tarvix::ui;

// A grid bound to a record set shows a write that the database refuses as its data error,
// in the common database's words.
class TestGridBinding : public QObject {
    Q_OBJECT

private slots:
    void refusedWriteShowsCommonText_data() { test::addEngineRows(); }
    void refusedWriteShowsCommonText()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        TARVIX_DB({
            Database db = ts.createCommon();
            const QString insert = QStringLiteral("INSERT INTO Firme (Cod_Fiscal, Nume_Firma, DataBaseName) VALUES (?, ?, ?)");
            db.exec(insert, {QStringLiteral("RO1"), QStringLiteral("Alfa"), QStringLiteral("Alfa_Data")});
            db.exec(insert, {QStringLiteral("RO2"), QStringLiteral("Beta"), QStringLiteral("Beta_Data")});
            RecordSetOptions o;
            o.sql = QStringLiteral("SELECT Cod_Fiscal, Nume_Firma, DataBaseName FROM Firme ORDER BY Cod_Fiscal");
            o.table = QStringLiteral("Firme");
            o.keyColumns = {QStringLiteral("Cod_Fiscal")};
            auto rs = RecordSet::open(db, o);
            RecordSetModel model(rs.get());
            DataGrid grid;
            BindGridToRecordSet(grid, model, [db] { return db; });
            MessageBox::installScript();

            // Beta's database name made equal to Alfa's, in another case: the unique column refuses.
            grid.setCurrentCell(1, 2);
            QVERIFY(grid.setCellValue(1, 2, QStringLiteral("ALFA_DATA")));
            QVERIFY(!grid.commitEdits());
            QCOMPARE(MessageBox::log().size(), 1);
            const auto shown = MessageBox::log().first();
            QCOMPARE(shown.title, QStringLiteral("EROARE"));
            QVERIFY2(shown.text.startsWith(QStringLiteral("Eroare nr: 2601\r\nDescriere Eroare: Valoarea introdusa exista deja")),
                     qPrintable(shown.text));
            QCOMPARE(db.scalar(QStringLiteral("SELECT DataBaseName FROM Firme WHERE Cod_Fiscal = 'RO2'")).toString(),
                     QStringLiteral("Beta_Data"));
            MessageBox::removeScript();
        });
    }
};

QTEST_MAIN(TestGridBinding)
#include "tst_gridbinding.moc"
