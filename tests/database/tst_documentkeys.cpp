#include "support/TestServer.h"

#include "database/DbError.h"
#include "database/DocumentKeys.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;

namespace {

const QDate day5(2024, 3, 5);
const QDate day6(2024, 3, 6);

// One table with the columns of every key; Tag names the row.
const char* probeTable =
    "CREATE TABLE KeyProbe (\n"
    "  Tag CI_TEXT, Document_Numar CI_TEXT, Document_Data DATE, Cod_Magazie CI_TEXT, Cod_Intrare CI_TEXT,\n"
    "  Document_Pozitia INTEGER, Cod_Magazie_Sursa CI_TEXT, Cod_Intrare_Sursa CI_TEXT, Pozitia INTEGER,\n"
    "  Cod_Vama CI_TEXT, Cod_Furnizor CI_TEXT, Fel_Import CI_TEXT, DV_Data DATE, Moneda CI_TEXT,\n"
    "  Doc_Transport CI_TEXT, DV_Numar CI_TEXT, Numar_Factura CI_TEXT, Data_Factura DATE\n"
    ");\n";

void insertRow(const Database& db, const QString& tag, const QString& numar, const QDate& date, int position,
               const QString& supplier, const QString& dvNumar)
{
    db.exec(QStringLiteral("INSERT INTO KeyProbe VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {tag, numar, date, QStringLiteral("M1"), QStringLiteral("MA"), position, QStringLiteral("M1"),
             QStringLiteral("MA"), position, QStringLiteral("873"), supplier, QStringLiteral("IM4"), date,
             QStringLiteral("EUR"), QStringLiteral("CMR 1"), dvNumar, numar, date});
}

QStringList tagsOf(const Database& db, const SqlCondition& c, const QString& alias)
{
    const ResultSet rs = db.query(QStringLiteral("SELECT Tag FROM KeyProbe %1 WHERE %2 ORDER BY Tag").arg(alias, c.sql),
                                  c.params);
    QStringList tags;
    for (int i = 0; i < rs.rowCount(); ++i)
        tags << rs.value(i, 0).toString();
    return tags;
}

} // namespace

class TestDocumentKeys : public QObject {
    Q_OBJECT

private slots:
    void textForm()
    {
        const EntryKey entry{QStringLiteral("O'12"), day5, QStringLiteral("M1"), QStringLiteral("MA")};
        QCOMPARE(entry.textForm(),
                 QStringLiteral(" WHERE [Document_Numar]='O''12' AND [Document_Data]=CONVERT(DATETIME,'2024-03-05',120)"
                                " AND [Cod_Magazie]='M1' AND [Cod_Intrare]='MA'"));
        const ExportInvoiceKey invoice{QStringLiteral("7"), day5};
        QCOMPARE(invoice.textForm(QStringLiteral("Factura_Export_Antet")),
                 QStringLiteral(" WHERE Factura_Export_Antet.[Document_Numar]='7'"
                                " AND Factura_Export_Antet.[Document_Data]=CONVERT(DATETIME,'2024-03-05',120)"));
        // The add condition: empty values, which match no document.
        const DeliveryKey addKey;
        QCOMPARE(addKey.textForm(),
                 QStringLiteral(" WHERE [Document_Numar]='' AND [Document_Data]='' AND [Cod_Magazie_Sursa]=''"
                                " AND [Cod_Intrare_Sursa]=''"));

        const EntryLineKey line{entry, 3};
        const SqlCondition c = line.condition(QStringLiteral("mc"));
        QCOMPARE(c.sql, QStringLiteral("mc.Document_Numar = ? AND mc.Document_Data = ? AND mc.Cod_Magazie = ?"
                                       " AND mc.Cod_Intrare = ? AND mc.Document_Pozitia = ?"));
        QCOMPARE(c.params, (QVariantList{QStringLiteral("O'12"), day5, QStringLiteral("M1"), QStringLiteral("MA"), 3}));
        QVERIFY(c.where().startsWith(QStringLiteral(" WHERE mc.Document_Numar = ?")));
    }

    // Each key's condition selects its rows and no other, on both engines: apostrophes in
    // values, dates, text compared without case.
    void conditionsSelectTheirRows_data() { test::addEngineRows(); }
    void conditionsSelectTheirRows()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        try {
            Database db = ts.createCommon();
            db.execScript(QLatin1String(probeTable));
            insertRow(db, QStringLiteral("A"), QStringLiteral("O'12"), day5, 1, QStringLiteral("F'1"), QStringLiteral("I 100"));
            insertRow(db, QStringLiteral("B"), QStringLiteral("O'12"), day5, 2, QStringLiteral("F'1"), QStringLiteral("I 100"));
            insertRow(db, QStringLiteral("C"), QStringLiteral("O'12"), day6, 1, QStringLiteral("F'1"), QStringLiteral("I 100"));
            insertRow(db, QStringLiteral("D"), QStringLiteral("X1"), day5, 1, QStringLiteral("F2"), QStringLiteral("I 101"));

            const QString numar = QStringLiteral("o'12"); // other letters, same document
            const EntryKey entry{numar, day5, QStringLiteral("m1"), QStringLiteral("MA")};
            const DeliveryKey delivery{numar, day5, QStringLiteral("M1"), QStringLiteral("ma")};
            DvGroupKey group{QStringLiteral("873"), QStringLiteral("F'1"), QStringLiteral("IM4"), day5,
                             QStringLiteral("EUR"), QStringLiteral("CMR 1"), std::nullopt};
            const QStringList ab{QStringLiteral("A"), QStringLiteral("B")};
            const QStringList a{QStringLiteral("A")}, b{QStringLiteral("B")}, c{QStringLiteral("C")}, d{QStringLiteral("D")};
            const EntryLineKey line2{entry, 2};
            const DeliveryLineKey deliveryLine1{delivery, 1};
            const ExportInvoiceKey invoice5{numar, day5}, invoice6{numar, day6};
            const ExemptionInvoiceKey exemption{QStringLiteral("X1"), day5};
            const DeclarationKey declaration{QStringLiteral("I 100"), day5, QStringLiteral("873")};
            const DeliveryKey addKey;

            for (const QString& alias : {QString(), QStringLiteral("t")}) {
                QCOMPARE(tagsOf(db, entry.condition(alias), alias), ab);
                QCOMPARE(tagsOf(db, line2.condition(alias), alias), b);
                QCOMPARE(tagsOf(db, delivery.condition(alias), alias), ab);
                QCOMPARE(tagsOf(db, deliveryLine1.condition(alias), alias), a);
                QCOMPARE(tagsOf(db, invoice5.condition(alias), alias), ab);
                QCOMPARE(tagsOf(db, invoice6.condition(alias), alias), c);
                QCOMPARE(tagsOf(db, exemption.condition(alias), alias), d);
                QCOMPARE(tagsOf(db, declaration.condition(alias), alias), ab);
                group.DV_Numar.reset();
                QCOMPARE(tagsOf(db, group.condition(alias), alias), ab);
                group.DV_Numar = QStringLiteral("I 101");
                QCOMPARE(tagsOf(db, group.condition(alias), alias), QStringList());
                // The add condition matches nothing.
                QCOMPARE(tagsOf(db, addKey.condition(alias), alias), QStringList());
            }
        } catch (const DbError& e) {
            QFAIL(qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestDocumentKeys)
#include "tst_documentkeys.moc"
