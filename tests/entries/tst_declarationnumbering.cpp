#include "support/EntryFixture.h"

#include "database/DbError.h"
#include "entries/logic/DeclarationNumbering.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::EntryFixture;
using tarvix::test::TestServer;

namespace {

// The sixteen fields of a declaration as the entries of the tests hold them, in field order.
QVariantList numberingFields()
{
    return {"ROBV0300", "IM",  "F1",   "IM4", "IM",    "4000", QDate(2024, 6, 30), "SG-7", QDate(2024, 1, 5), "EUR",
            "CMR-1",    "DAP", "Arad", 1,     "RO300", 0};
}

const QString kDvNumber = QStringLiteral("10234");
const QDate kDvDate(2024, 3, 20);

// The fixture's entry IMP-1 (not numbered yet) and IMP-2 of the same goods, saved with the
// declaration 10234 of 20.03.2024; both hold `numberingFields()`, except what `ownChanges` sets
// on IMP-1. A third entry, IMP-3 in warehouse M2, belongs to IMP-1's group.
struct NumberingFixture : EntryFixture {
    NumberingFixture(Engine engine, const QHash<QString, QVariant>& ownChanges = {}) : EntryFixture(engine)
    {
        const QStringList fields = entries::declarationFields();
        QStringList assignments;
        for (const QString& f : fields)
            assignments << f + QStringLiteral(" = ?");
        QVariantList values = numberingFields();
        const SqlCondition own = entryKey().condition();
        QVariantList ownValues = values;
        for (auto it = ownChanges.cbegin(); it != ownChanges.cend(); ++it)
            ownValues[fields.indexOf(it.key())] = it.value();
        firm.exec(QStringLiteral("UPDATE Magazie_Antet SET %1").arg(assignments.join(QStringLiteral(", ")))
                      + own.where(),
                  ownValues + own.params);
        for (const auto& [number, warehouse, dvNumber, dvDate] :
             {std::tuple{"IMP-2", "M1", QVariant(kDvNumber), QVariant(kDvDate)},
              std::tuple{"IMP-3", "M2", QVariant(), QVariant()}}) {
            QVariantList row = {number, QDate(2024, 3, 16), warehouse, "MA", dvNumber, dvDate};
            row += number == QLatin1String("IMP-3") ? ownValues : values;
            firm.exec(QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, "
                                     "Cod_Intrare, DV_Numar, DV_Data, %1) VALUES (?, ?, ?, ?, ?, ?, %2)")
                          .arg(fields.join(QStringLiteral(", ")),
                               QStringList(fields.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                      row);
        }
    }

    // The declaration number of each entry, "IMP-1 10234 20.03.2024" or "IMP-1 - -".
    QStringList numbers() const
    {
        const ResultSet rows = firm.query(
            QStringLiteral("SELECT Document_Numar, DV_Numar, DV_Data FROM Magazie_Antet ORDER BY Document_Numar"));
        QStringList out;
        for (int i = 0; i < rows.rowCount(); ++i) {
            const QVariant date = rows.value(i, 2);
            out << QStringLiteral("%1 %2 %3")
                       .arg(rows.value(i, 0).toString(),
                            rows.value(i, 1).isNull() ? QStringLiteral("-") : rows.value(i, 1).toString(),
                            date.isNull() ? QStringLiteral("-")
                                          : QDate::fromString(date.toString().left(10), Qt::ISODate)
                                                .toString(QStringLiteral("dd.MM.yyyy")));
        }
        return out;
    }
};

// The group of IMP-1 as the entry list hands it over: present date and number missing.
// The group of the entries not numbered yet.
DvGroupKey groupOfFirst()
{
    const QVariantList f = numberingFields();
    DvGroupKey group;
    group.Cod_Vama = f.at(0).toString();
    group.Cod_Furnizor = f.at(2).toString();
    group.Fel_Import = f.at(3).toString();
    group.Moneda = f.at(9).toString();
    group.Doc_Transport = f.at(10).toString();
    group.DV_Numar = QString();
    return group;
}

} // namespace

// The entries of one customs declaration agree in sixteen header fields: the number of a
// declaration is checked against the entries that carry it, and given to a whole group.
class TestDeclarationNumbering : public QObject {
    Q_OBJECT

private slots:
    // IMP_Verificare_DV_Numar: one row per differing field (name, existing value, current value)
    // and the output flag; case, blanks around a text, an empty text against a missing one and -1
    // against 1 for a flag are no difference.
    void verification_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("differences");
        struct Case {
            const char* name;
            const char* field;
            QVariant value;
            QStringList differences;
        };
        const QList<Case> cases = {
            {"same data", "Regim", "4000", {}},
            {"another term", "Termen", QStringLiteral("31.07.2024"), {"Termen 2024-06-30 2024-07-31"}},
            {"another supplier", "Cod_Furnizor", "F2", {"Cod_Furnizor F1 F2"}},
            {"flag cleared", "CumulPeDoc", 0, {"CumulPeDoc 1 0"}},
            {"supplier in another case", "Cod_Furnizor", "f1", {}},
            {"supplier with blanks around it", "Cod_Furnizor", " F1 ", {}},
            {"flag written as -1", "CumulPeDoc", -1, {}},
            {"place left out", "Incoterms_Loc", QVariant(), {"Incoterms_Loc Arad "}},
        };
        for (Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const Case& c : cases)
                QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), c.name)
                    << engine << QString::fromLatin1(c.field) << c.value << c.differences;
    }
    void verification()
    {
        TARVIX_ENGINE();
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QStringList, differences);
        TARVIX_DB({
            NumberingFixture f(engine);
            QVariantList fields = numberingFields();
            fields[entries::declarationFields().indexOf(field)] = value;
            const QList<entries::DeclarationDifference> found =
                entries::verifyDeclarationNumber(f.firm, kDvNumber, QDate(2024, 3, 20), fields);
            QStringList shown;
            for (const entries::DeclarationDifference& d : found) {
                QStringList texts = {d.field};
                for (const QVariant& v : {d.existing, d.current})
                    texts << (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString());
                shown << texts.join(QLatin1Char(' '));
            }
            QCOMPARE(shown, differences);
        });
    }

    // An empty text and a missing one are alike; each distinct existing value that differs is
    // one difference.
    void differencesOfTexts()
    {
        ResultSet existing(entries::declarationFields());
        QVector<QVariant> row(entries::declarationFields().size());
        existing.appendRow(row);
        row[0] = QStringLiteral("ROBV0300");
        existing.appendRow(row);
        existing.appendRow(row);
        QVariantList current(entries::declarationFields().size());
        current[0] = QString(QLatin1String(""));
        current[1] = QString(QLatin1String(""));
        const QList<entries::DeclarationDifference> found = entries::declarationDifferences(existing, current);
        QCOMPARE(found, (QList<entries::DeclarationDifference>{{"Cod_Vama", "ROBV0300", ""}}));
    }

    // IMP_Setare_DvNumar gives the whole group the number and date, its entries with the supplier
    // typed " F1" included (one declaration group, DvGroupKey); it refuses, writing nothing, a
    // group that differs from the entries already carrying the number (another term), and a
    // group with a validated entry.
    void setting_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("field"); // what IMP-1 and IMP-3 hold otherwise than IMP-2
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("validated");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("numbers");
        const QStringList unchanged = {"IMP-1 - -", "IMP-2 10234 20.03.2024", "IMP-3 - -"};
        const QStringList numbered = {"IMP-1 10234 20.03.2024", "IMP-2 10234 20.03.2024", "IMP-3 10234 20.03.2024"};
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QString name = TestServer::engineName(engine);
            QTest::addRow("%s agreeing group", qPrintable(name))
                << engine << "Termen" << QVariant(QDate(2024, 6, 30)) << 0 << QString() << numbered;
            QTest::addRow("%s supplier typed with a blank", qPrintable(name))
                << engine << "Cod_Furnizor" << QVariant(" F1") << 0 << QString() << numbered;
            QTest::addRow("%s another term", qPrintable(name))
                << engine << "Termen" << QVariant(QDate(2024, 7, 31)) << 0
                << "Exista deja DV: 10234  din : 20.03.2024\r\nCu diferente care nu se accepta !" << unchanged;
            QTest::addRow("%s validated", qPrintable(name))
                << engine << "Termen" << QVariant(QDate(2024, 6, 30)) << 1
                << "Declaratia are intrari validate: numarul si data lor nu se mai pot schimba." << unchanged;
        }
    }
    void setting()
    {
        TARVIX_ENGINE();
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(int, validated);
        QFETCH(QString, refusal);
        QFETCH(QStringList, numbers);
        TARVIX_DB({
            NumberingFixture f(engine, {{field, value}});
            f.setValidated(validated);
            QString shown;
            try {
                entries::setDeclarationNumber(f.firm, groupOfFirst(), kDvNumber, QDate(2024, 3, 20));
            } catch (const DbError& e) {
                shown = e.message();
            }
            QCOMPARE(shown, refusal);
            QCOMPARE(f.numbers(), numbers);
        });
    }

    // A validated group confirmed with the number and date it already carries is no change:
    // nothing is refused or written. Another number for it is refused in the user's words.
    void anUnchangedNumberIsNoChange_data() { test::addEngineRows(); }
    void anUnchangedNumberIsNoChange()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            NumberingFixture f(engine, {{QStringLiteral("Termen"), QVariant(QDate(2024, 6, 30))}});
            entries::setDeclarationNumber(f.firm, groupOfFirst(), kDvNumber, kDvDate);
            f.setValidated(1);
            DvGroupKey numbered = groupOfFirst();
            numbered.DV_Numar = kDvNumber;
            numbered.DV_Data = kDvDate;
            entries::setDeclarationNumber(f.firm, numbered, kDvNumber, kDvDate);
            const QStringList all = {"IMP-1 10234 20.03.2024", "IMP-2 10234 20.03.2024", "IMP-3 10234 20.03.2024"};
            QCOMPARE(f.numbers(), all);
            QString shown;
            try {
                entries::setDeclarationNumber(f.firm, numbered, QStringLiteral("10235"), kDvDate);
            } catch (const DbError& e) {
                shown = e.message();
            }
            QCOMPARE(shown, QStringLiteral("Declaratia are intrari validate: numarul si data lor nu se mai pot schimba."));
            QCOMPARE(f.numbers(), all);
        });
    }
};

QTEST_GUILESS_MAIN(TestDeclarationNumbering)
#include "tst_declarationnumbering.moc"
