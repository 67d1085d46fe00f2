/*
 * Upgrades a firm database that already holds documents across the step that adds the search
 * views, then reads the views back. The step is looked up by its script name, the firm is brought
 * to the version just before it and filled, and only then taken to the latest version. Query
 * results are flattened to one text per row, so a whole view is compared with a short list.
 */
#include "support/TestServer.h"

#include "database/SchemaInstaller.h"

#include <QDate>
#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;

namespace {

// The firm schema version that brings the views of the entry and delivery searches.
int searchViewsVersion()
{
    // The step is found by the end of its name, so the test holds no version number that would
    // have to follow a renumbering.
    for (const SchemaStep& step : SchemaScripts::steps(SchemaKind::Firm))
        if (step.name.endsWith(QLatin1String("_vederi_cautare.sql")))
            return step.version;
    // No version is negative, so -1 means that no step has this name; the caller's check on the
    // version stops the test then.
    return -1;
}

// Gives each row as its values joined by spaces, in the order the query returns them. A query that
// can return several rows therefore needs an ORDER BY for a stable comparison.
QStringList rowsOf(const Database& firm, const QString& sql)
{
    const ResultSet rows = firm.query(sql);
    QStringList out;
    for (int row = 0; row < rows.rowCount(); ++row) {
        QStringList values;
        // A Null becomes "-", which keeps it apart from an empty text, and a missing line still
        // shows one mark per column.
        for (int column = 0; column < rows.fieldCount(); ++column)
            values << (rows.value(row, column).isNull() ? QStringLiteral("-") : rows.value(row, column).toString());
        out << values.join(QLatin1Char(' '));
    }
    return out;
}

} // namespace

// The flat views of "Cautare Intrari" and "Cautare Iesiri", made by their step on a firm of the
// version before it that already holds entries and deliveries.
class TestSearchViews : public QObject {
    Q_OBJECT

private slots:
    // One row per line with its header's columns beside it, and one for a document without
    // lines; the line's consumption filter beside the header's under its own name.
    void viewsFromThePreviousVersion_data() { test::addEngineRows(); }
    // Runs once for each engine row, on databases made anew through its own test server.
    void viewsFromThePreviousVersion()
    {
        TARVIX_ENGINE();
        const int version = searchViewsVersion();
        // The firm is first upgraded to version - 1, which must be a real version, so the views'
        // step can't be the first one. This also catches the -1 of a step not found.
        QVERIFY(version > 1);
        TestServer ts(engine);
        // The rows go in before the views exist, so the last upgrade must work on a firm with
        // data. IMP-1 has two lines and gives two rows; IMP-2 has no line and no Fel_Import, hence
        // "IMP-2 - 5100 - -". The delivery line sets no filter of its own, so
        // Filtru_Consum_Pozitie reads "-" while Filtru_Consum still gives the header's text, with
        // the doubled quotes of the SQL literal read back as single ones.
        TARVIX_DB({
            ts.createCommon();
            ts.server().createDatabase(QStringLiteral("Vederi_Data"), ts.credentials());
            const Database firm = ts.server().openFirm(QStringLiteral("Vederi_Data"), ts.credentials());
            QCOMPARE(SchemaInstaller::upgrade(firm, SchemaKind::Firm, version - 1), version - 1);

            firm.exec(QStringLiteral("INSERT INTO Cod_Magazie (Cod_Magazie, Descriere_Magazie) VALUES ('M1', 'Depozit')"));
            const QString header = QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, "
                                                  "Cod_Intrare, Fel_Import, Regim) VALUES (?, ?, 'M1', 'MA', ?, '5100')");
            firm.exec(header, {QStringLiteral("IMP-1"), QDate(2024, 3, 1), QStringLiteral("IM5S")});
            firm.exec(header, {QStringLiteral("IMP-2"), QDate(2024, 3, 2), QVariant()});
            const QString line = QStringLiteral("INSERT INTO Magazie_Continut (Document_Numar, Document_Data, "
                                                "Cod_Magazie, Cod_Intrare, Document_Pozitia, Cod_MA_PF, Cantitate) "
                                                "VALUES ('IMP-1', ?, 'M1', 'MA', ?, ?, ?)");
            firm.exec(line, {QDate(2024, 3, 1), 1, QStringLiteral("MAT-1"), 2500});
            firm.exec(line, {QDate(2024, 3, 1), 2, QStringLiteral("MAT-2"), 10});
            firm.exec(QStringLiteral("INSERT INTO Iesiri_Antet (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                                     "Cod_Intrare_Sursa, Regim, Filtru_Consum) VALUES ('LIV-1', ?, 'M1', 'MA', "
                                     "'3151', '(Magazie_Antet.Cod_Magazie = ''M1'')')"),
                      {QDate(2024, 3, 20)});
            firm.exec(QStringLiteral("INSERT INTO Iesiri_Continut (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                                     "Cod_Intrare_Sursa, Pozitia, Cod_MA_PF, Cantitate) "
                                     "VALUES ('LIV-1', ?, 'M1', 'MA', 1, 'PF-1', 36)"),
                      {QDate(2024, 3, 20)});

            QCOMPARE(SchemaInstaller::upgrade(firm, SchemaKind::Firm), SchemaScripts::latestVersion(SchemaKind::Firm));
            QCOMPARE(rowsOf(firm, QStringLiteral("SELECT Document_Numar, Fel_Import, Regim, Document_Pozitia, "
                                                 "Cod_MA_PF FROM Intrari_Toate "
                                                 "ORDER BY Document_Numar, Document_Pozitia")),
                     (QStringList{"IMP-1 IM5S 5100 1 MAT-1", "IMP-1 IM5S 5100 2 MAT-2", "IMP-2 - 5100 - -"}));
            QCOMPARE(rowsOf(firm, QStringLiteral("SELECT Document_Numar, Regim, Pozitia, Cod_MA_PF, "
                                                 "Filtru_Consum_Pozitie FROM Iesiri_Toate")),
                     (QStringList{"LIV-1 3151 1 PF-1 -"}));
            QCOMPARE(firm.scalar(QStringLiteral("SELECT Filtru_Consum FROM Iesiri_Toate")).toString(),
                     QStringLiteral("(Magazie_Antet.Cod_Magazie = 'M1')"));
        });
    }
};

// The test needs no GUI application. The moc output is included below because the Q_OBJECT class
// is defined in this source file, and Qt Test finds the slots through it.
QTEST_GUILESS_MAIN(TestSearchViews)
#include "tst_searchviews.moc"
