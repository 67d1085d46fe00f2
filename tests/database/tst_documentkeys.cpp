/*
 * Checks how document keys turn into SQL, first as strings and then against real tables on SQLite
 * and PostgreSQL. A key has a text form with its values written in as literals, and a condition
 * with placeholders and a parameter list; the string tests compare both without a database. The
 * other tests create a KeyProbe table on a TestServer, store rows known by their Tag, run a key's
 * condition through tagsOf and compare the tags that come back. For declaration groups the same
 * cases are also put to identity(), so that the rule in memory and the rule in SQL cannot drift
 * apart.
 */
#include "support/TestServer.h"

#include "database/DbError.h"
#include "database/DocumentKeys.h"
#include "core/Decimal.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;

namespace {

// Two neighbouring days, so that a row can differ from another in its date alone.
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

// One number, date and position fill several columns each: numar goes to Document_Numar and
// Numar_Factura, date to Document_Data, DV_Data and Data_Factura, position to Document_Pozitia and
// Pozitia. Keys that look at different columns can therefore be expected to find the same tags.
void insertRow(const Database& db, const QString& tag, const QString& numar, const QDate& date, int position,
               const QString& supplier, const QString& dvNumar)
{
    // The statement names no columns, so the values must stand in the order of the columns in
    // probeTable. A column added or moved there must be added or moved here too.
    db.exec(QStringLiteral("INSERT INTO KeyProbe VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {tag, numar, date, QStringLiteral("M1"), QStringLiteral("MA"), position, QStringLiteral("M1"),
             QStringLiteral("MA"), position, QStringLiteral("873"), supplier, QStringLiteral("IM4"), date,
             QStringLiteral("EUR"), QStringLiteral("CMR 1"), dvNumar, numar, date});
}

// Returns the tags of the rows the condition selects. The alias must be the one the condition was
// built with; an empty alias leaves the table without one, which suits unqualified column names.
// The sort makes the result comparable with a fixed list.
QStringList tagsOf(const Database& db, const SqlCondition& c, const QString& alias)
{
    // The two texts go in with one arg call, so a % sequence inside the first is not taken for a
    // place marker when the second is put in. c.sql comes without the WHERE keyword, which is why
    // the statement supplies it.
    const ResultSet rs = db.query(QStringLiteral("SELECT Tag FROM KeyProbe %1 WHERE %2 ORDER BY Tag").arg(alias, c.sql),
                                  c.params);
    QStringList tags;
    for (int i = 0; i < rs.rowCount(); ++i)
        tags << rs.value(i, 0).toString();
    return tags;
}

} // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data fills the rows for the
// test of the same name, which then runs once per row.
class TestDocumentKeys : public QObject {
    Q_OBJECT

private slots:
    // A failed QCOMPARE of keys or amounts prints them (the toString() QTest finds for them).
    void comparisonsPrintKeysAndAmounts()
    {
        using QTest::toString;
        // QTest's toString() returns an array made with new[] that the caller owns, so the text is
        // copied before the array is freed.
        const auto printed = [](char* text) {
            const QByteArray copy(text);
            delete[] text;
            return copy;
        };
        // The inner braces are the entry's key and the 3 is the line's position, which is printed
        // last and without quotes.
        const EntryLineKey line{{QStringLiteral("12"), day5, QStringLiteral("M1"), QStringLiteral("MA")}, 3};
        QCOMPARE(printed(toString(line)),
                 QByteArray("EntryLineKey([Document_Numar]='12' AND [Document_Data]=CONVERT(DATETIME,'2024-03-05',120)"
                            " AND [Cod_Magazie]='M1' AND [Cod_Intrare]='MA' AND [Document_Pozitia]=3)"));
        QCOMPARE(printed(toString(ExportInvoiceKey{QStringLiteral("7"), day5})),
                 QByteArray("ExportInvoiceKey([Document_Numar]='7' AND [Document_Data]=CONVERT(DATETIME,'2024-03-05',120))"));
        // The trailing zero must survive: the amount prints as -1.50, not -1.5.
        QCOMPARE(printed(toString(*Decimal::fromString(u"-1.50"))), QByteArray("-1.50"));
    }

    void textForm()
    {
        // The apostrophe is there for the quoting: O'12 must be written as 'O''12' in the literal
        // form.
        const EntryKey entry{QStringLiteral("O'12"), day5, QStringLiteral("M1"), QStringLiteral("MA")};
        QCOMPARE(entry.textForm(),
                 QStringLiteral(" WHERE [Document_Numar]='O''12' AND [Document_Data]=CONVERT(DATETIME,'2024-03-05',120)"
                                " AND [Cod_Magazie]='M1' AND [Cod_Intrare]='MA'"));
        const ExportInvoiceKey invoice{QStringLiteral("7"), day5};
        // A table name given to textForm goes in front of every column, outside the brackets.
        QCOMPARE(invoice.textForm(QStringLiteral("Factura_Export_Antet")),
                 QStringLiteral(" WHERE Factura_Export_Antet.[Document_Numar]='7'"
                                " AND Factura_Export_Antet.[Document_Data]=CONVERT(DATETIME,'2024-03-05',120)"));
        // The add condition: empty values, which match no document.
        const DeliveryKey addKey;
        // The unset date is written as '' like the texts, without the CONVERT that a real date
        // gets.
        QCOMPARE(addKey.textForm(),
                 QStringLiteral(" WHERE [Document_Numar]='' AND [Document_Data]='' AND [Cod_Magazie_Sursa]=''"
                                " AND [Cod_Intrare_Sursa]=''"));

        // A line's key is its entry's key plus the position, so its condition is the entry's with
        // one more comparison at the end.
        const EntryLineKey line{entry, 3};
        const SqlCondition c = line.condition(QStringLiteral("mc"));
        QCOMPARE(c.sql, QStringLiteral("mc.Document_Numar = ? AND mc.Document_Data = ? AND mc.Cod_Magazie = ?"
                                       " AND mc.Cod_Intrare = ? AND mc.Document_Pozitia = ?"));
        // Parameters follow the order of the placeholders and hold the raw values: the apostrophe
        // in O'12 is not doubled here, since a bound value needs no quoting.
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
            // A and B differ only in position, C differs from A only in date, and D has another
            // number, supplier and DV_Numar. A condition that left out one of these parts would
            // return a tag too many.
            insertRow(db, QStringLiteral("A"), QStringLiteral("O'12"), day5, 1, QStringLiteral("F'1"), QStringLiteral("I 100"));
            insertRow(db, QStringLiteral("B"), QStringLiteral("O'12"), day5, 2, QStringLiteral("F'1"), QStringLiteral("I 100"));
            insertRow(db, QStringLiteral("C"), QStringLiteral("O'12"), day6, 1, QStringLiteral("F'1"), QStringLiteral("I 100"));
            insertRow(db, QStringLiteral("D"), QStringLiteral("X1"), day5, 1, QStringLiteral("F2"), QStringLiteral("I 101"));

            const QString numar = QStringLiteral("o'12"); // other letters, same document
            const EntryKey entry{numar, day5, QStringLiteral("m1"), QStringLiteral("MA")};
            const DeliveryKey delivery{numar, day5, QStringLiteral("M1"), QStringLiteral("ma")};
            // Without a DV_Numar the group is expected to take in rows whatever their number; the
            // loop below tries it both without and with one.
            DvGroupKey group{QStringLiteral("873"), QStringLiteral("F'1"), QStringLiteral("IM4"), day5,
                             QStringLiteral("EUR"), QStringLiteral("CMR 1"), std::nullopt};
            const QStringList ab{QStringLiteral("A"), QStringLiteral("B")};
            const QStringList a{QStringLiteral("A")}, b{QStringLiteral("B")}, c{QStringLiteral("C")}, d{QStringLiteral("D")};
            const EntryLineKey line2{entry, 2};
            const DeliveryLineKey deliveryLine1{delivery, 1};
            const ExportInvoiceKey invoice5{numar, day5}, invoice6{numar, day6};
            const ExemptionInvoiceKey exemption{QStringLiteral("X1"), day5};
            // A and B share number, day and customs office; C drops out by its date and D by its
            // number I 101.
            const DeclarationKey declaration{QStringLiteral("I 100"), day5, QStringLiteral("873")};
            const DeliveryKey addKey;

            // Each condition runs once with bare column names and once with the names qualified by
            // t.
            for (const QString& alias : {QString(), QStringLiteral("t")}) {
                QCOMPARE(tagsOf(db, entry.condition(alias), alias), ab);
                QCOMPARE(tagsOf(db, line2.condition(alias), alias), b);
                QCOMPARE(tagsOf(db, delivery.condition(alias), alias), ab);
                QCOMPARE(tagsOf(db, deliveryLine1.condition(alias), alias), a);
                QCOMPARE(tagsOf(db, invoice5.condition(alias), alias), ab);
                QCOMPARE(tagsOf(db, invoice6.condition(alias), alias), c);
                QCOMPARE(tagsOf(db, exemption.condition(alias), alias), d);
                QCOMPARE(tagsOf(db, declaration.condition(alias), alias), ab);
                // The group is shared by both passes, and the first one leaves I 101 in it.
                group.DV_Numar.reset();
                QCOMPARE(tagsOf(db, group.condition(db.dialect(), alias), alias), ab);
                // D does have the number I 101, but its supplier is F2, while A and B have the
                // supplier and the number I 100. No row meets both parts, so the list is empty.
                group.DV_Numar = QStringLiteral("I 101");
                QCOMPARE(tagsOf(db, group.condition(db.dialect(), alias), alias), QStringList());
                // The add condition matches nothing.
                QCOMPARE(tagsOf(db, addKey.condition(alias), alias), QStringList());
            }
        } catch (const DbError& e) {
            QFAIL(qPrintable(e.message()));
        }
    }

    // What one declaration group is, in SQL (DvGroupKey::condition) and in memory
    // (DvGroupKey::identity) alike, on both engines: texts without the blanks around them (a
    // space; a tab is a character), without regard to case, Romanian letters and the Kelvin sign
    // included, an empty text equal to a missing one; a date the same day or both missing; a
    // DV_Numar given on the same terms. Each row changes one part of the stored header or of the
    // key (873, F1, IM4, 05.03.2024, EUR, CMR 1).
    void groupConditionIsTheOneRule_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("together");
        // A null that still has the text type, for the cases where the column holds no value.
        const QVariant none(QMetaType(QMetaType::QString));
        const struct {
            const char* row;
            const char* column;
            QVariant stored;
            QString key;
            bool together;
        } cases[] = {
            {"supplier with a leading blank", "Cod_Furnizor", QStringLiteral(" F1"), QStringLiteral("F1"), true},
            {"supplier with blanks after it, other case", "Cod_Furnizor", QStringLiteral("f1  "), QStringLiteral("F1"),
             true},
            {"key with blanks around it", "Cod_Furnizor", QStringLiteral("F1"), QStringLiteral(" f1 "), true},
            {"a blank inside is kept", "Cod_Furnizor", QStringLiteral("F 1"), QStringLiteral("F1"), false},
            {"a tab is not a blank", "Cod_Furnizor", QStringLiteral("\tF1"), QStringLiteral("F1"), false},
            {"Kelvin sign is k", "Cod_Furnizor", QStringLiteral("\u212A1"), QStringLiteral("k1"), true},
            {"customs office in other case", "Cod_Vama", QStringLiteral("ro873 "), QStringLiteral("RO873"), true},
            {"Romanian letter in other case", "Doc_Transport", QStringLiteral("CMR Ș1 "), QStringLiteral(" cmr ș1"),
             true},
            {"cedilla is not comma below", "Doc_Transport", QStringLiteral("CMR ş1"), QStringLiteral("CMR ș1"), false},
            {"missing kind, blank key", "Fel_Import", none, QStringLiteral(" "), true},
            {"blank kind, empty key", "Fel_Import", QStringLiteral("  "), QString(), true},
            {"missing kind, a kind in the key", "Fel_Import", none, QStringLiteral("IM4"), false},
            {"a kind, blank key", "Fel_Import", QStringLiteral("IM4"), QStringLiteral(" "), false},
            {"missing date both", "DV_Data", QVariant(QMetaType(QMetaType::QDate)), QString(), true},
            {"another date", "DV_Data", QDate(2024, 3, 6), QStringLiteral("2024-03-05"), false},
            {"number given blank, none stored", "DV_Numar", none, QStringLiteral(" "), true},
            {"number with blanks, other case", "DV_Numar", QStringLiteral("i 100"), QStringLiteral(" I 100 "), true},
            {"another number", "DV_Numar", QStringLiteral("I 101"), QStringLiteral("I 100"), false},
        };
        for (const Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const auto& c : cases)
                QTest::addRow("%s, %s", qPrintable(TestServer::engineName(engine)), c.row)
                    << engine << QString::fromLatin1(c.column) << c.stored << c.key << c.together;
    }
    // Starts from two equal keys, puts the stored value in one and the key's value in the other,
    // and expects the same answer from identity() and from the database. With "\tF1" stored and F1
    // in the key, the identities must differ and the query must return no tag.
    void groupConditionIsTheOneRule()
    {
        TARVIX_ENGINE();
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, key);
        QFETCH(bool, together);
        DvGroupKey header{QStringLiteral("873"), QStringLiteral("F1"),    QStringLiteral("IM4"), day5,
                          QStringLiteral("EUR"), QStringLiteral("CMR 1"), std::nullopt};
        DvGroupKey wanted = header;
        // Finds the text member that the row's column names. The result is dereferenced unchecked
        // below, so a new text column in the cases needs its own branch here.
        const auto textPart = [&](DvGroupKey& k) -> QString* {
            if (column == QLatin1String("Cod_Vama"))
                return &k.Cod_Vama;
            if (column == QLatin1String("Cod_Furnizor"))
                return &k.Cod_Furnizor;
            if (column == QLatin1String("Fel_Import"))
                return &k.Fel_Import;
            if (column == QLatin1String("Doc_Transport"))
                return &k.Doc_Transport;
            return nullptr;
        };
        // A null stored date and a key text that is no ISO date both become an invalid QDate,
        // which is how a date missing on both sides is expressed.
        if (column == QLatin1String("DV_Data")) {
            header.DV_Data = stored.toDate();
            wanted.DV_Data = QDate::fromString(key, Qt::ISODate);
        } else if (column == QLatin1String("DV_Numar")) {
            header.DV_Numar = stored.isNull() ? QString() : stored.toString();
            // Assigning the text makes the number a given one, even when it is blank: the key " "
            // has to match a stored NULL through the condition.
            wanted.DV_Numar = key;
        } else {
            *textPart(header) = stored.isNull() ? QString() : stored.toString();
            *textPart(wanted) = key;
        }
        // Rows about DV_Numar are decided by the SQL condition alone.
        if (column != QLatin1String("DV_Numar"))
            QCOMPARE(header.identity() == wanted.identity(), together);

        TestServer ts(engine);
        // The stored row begins as the header above with no DV_Numar, then the one column under
        // test is overwritten with the case's value. Tag A comes back exactly when the case says
        // the two belong together.
        TARVIX_DB({
            const Database db = ts.createCommon();
            db.execScript(QLatin1String(probeTable));
            db.exec(
                QStringLiteral("INSERT INTO KeyProbe (Tag, Cod_Vama, Cod_Furnizor, Fel_Import, DV_Data, Moneda, "
                               "Doc_Transport, DV_Numar) VALUES ('A', '873', 'F1', 'IM4', ?, 'EUR', 'CMR 1', NULL)"),
                {day5});
            db.exec(QStringLiteral("UPDATE KeyProbe SET %1 = ?").arg(column), {stored});
            QCOMPARE(tagsOf(db, wanted.condition(db.dialect(), QStringLiteral("t")), QStringLiteral("t")),
                     together ? QStringList{QStringLiteral("A")} : QStringList());
        });
    }
};

// The test needs no GUI application. The moc output is included afterwards because the Q_OBJECT
// class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestDocumentKeys)
#include "tst_documentkeys.moc"
