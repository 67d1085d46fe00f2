#include "support/TestServer.h"

#include "database/DbError.h"
#include "database/procedures/ProcedureRegistry.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;

namespace {

ProcedureResult call(const Database& db, const QString& name, const QVariantList& params = {})
{
    return ProcedureRegistry::instance().call(db, name, params);
}

} // namespace

class TestLookupProcedures : public QObject {
    Q_OBJECT

private slots:
    // The tables and views offered, and the nine columns of one of them with its type letters;
    // a name that is none of them gives no rows and no error, and never reaches the SQL.
    void tablesAndFields_data() { test::addEngineRows(); }
    void tablesAndFields()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            TestServer ts(engine);
            ts.createCommon();
            const Database firm = ts.createFirm(QStringLiteral("Proba"));
            firm.execScript(QStringLiteral("CREATE TABLE Proba_Campuri (Cod CI_TEXT NOT NULL PRIMARY KEY, "
                                           "Nume VARCHAR(30), Valoare NUMERIC(19,6), Data_Doc DATE, Activ SMALLINT);"));

            const ResultSet tables = call(firm, QStringLiteral("Return_Nume_Tabele")).rows;
            QCOMPARE(tables.fields(), QStringList{"TableName"});
            QStringList names;
            for (int row = 0; row < tables.rowCount(); ++row)
                names << tables.value(row, 0).toString();
            QVERIFY2(names.contains(QStringLiteral("DiferenteConsum")), qPrintable(names.join(',')));
            QVERIFY(names.contains(QStringLiteral("Proba_Campuri"), Qt::CaseInsensitive));
            QVERIFY(!names.contains(QStringLiteral("Versiune_Firma"), Qt::CaseInsensitive));
            QVERIFY(!names.contains(QStringLiteral("Tari"), Qt::CaseInsensitive)); // a common table
            QStringList sorted = names;
            std::sort(sorted.begin(), sorted.end(),
                      [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
            QCOMPARE(names, sorted);

            const QStringList nine({"FieldName", "DataType", "TableName", "TipCamp", "Semn", "DescSemn", "Valoare",
                                    "Afiseaza", "Lungime"});
            const ResultSet fields =
                call(firm, QStringLiteral("Return_Nume_Field_Tabel"), {QStringLiteral("proba_campuri")}).rows;
            QCOMPARE(fields.fields(), nine);
            QCOMPARE(fields.rowCount(), 5);
            QStringList letters;
            for (int row = 0; row < fields.rowCount(); ++row) {
                QCOMPARE(fields.value(row, QStringLiteral("TableName")).toString().toLower(),
                         QStringLiteral("proba_campuri"));
                QCOMPARE(fields.value(row, QStringLiteral("Valoare")).toString(), QString());
                QCOMPARE(fields.value(row, QStringLiteral("Afiseaza")).toBool(), false);
                letters << fields.value(row, 0).toString().toLower() + QLatin1Char('=')
                        + fields.value(row, QStringLiteral("DataType")).toString();
            }
            QCOMPARE(letters, (QStringList{"cod=T", "nume=T", "valoare=N", "data_doc=D", "activ=N"}));
            QCOMPARE(fields.value(1, QStringLiteral("Lungime")).toInt(), 30);

            for (const QString& name : {QString(), QStringLiteral("Nu_Exista"), QStringLiteral("Tari"),
                                        QStringLiteral("Proba_Campuri; DROP TABLE Proba_Campuri")}) {
                const ResultSet none = call(firm, QStringLiteral("Return_Nume_Field_Tabel"), {name}).rows;
                QCOMPARE(none.fields(), nine);
                QCOMPARE(none.rowCount(), 0);
            }
            QCOMPARE(firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Proba_Campuri")).toInt(), 0);
        });
    }
};

QTEST_GUILESS_MAIN(TestLookupProcedures)
#include "tst_lookupprocedures.moc"
