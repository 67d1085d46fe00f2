#include "support/DutyGroupFixture.h"

#include "database/RecordSet.h"
#include "entries/logic/BatchRecalculation.h"
#include "entries/logic/EntryListCommands.h"
#include "entries/logic/EntryListQuery.h"
#include "entries/logic/SelectedEntry.h"
#include "entries/logic/DutyChains.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::DutyGroupFixture;
using tarvix::test::TestServer;

namespace {

// The worked group's lei values after its run (docs/rules.md), and IMP-1's when it is worked
// alone, the 450.00 lei of transport shared over its three lines only.
const QStringList kGroupValues = {"5218.95", "1304.73", "521.9", "782.85", "1739.64"};
const QStringList kFirstEntryAlone = {"5306.84", "1326.71", "530.68", "-", "-"};

// The entry as the entry list hands it to the windows it opens.
entries::SelectedEntry selected(const Database& firm, const EntryKey& key)
{
    const auto rows = RecordSet::open(firm, entries::entryListOptions(firm.dialect(), {}, entries::entryOrder()));
    for (int i = 0; i < rows->rowCount(); ++i) {
        const auto entry = entries::selectedEntryAt(*rows, i);
        if (entry && entry->key == key)
            return *entry;
    }
    return {};
}

QStringList flagsOf(const Database& firm, const QString& column)
{
    const ResultSet rows =
        firm.query(QStringLiteral("SELECT %1 FROM Magazie_Antet ORDER BY Document_Numar").arg(column));
    QStringList flags;
    for (int i = 0; i < rows.rowCount(); ++i)
        flags << QString::number(rows.value(i, 0).toInt());
    return flags;
}

} // namespace

// What one declaration group is, the same for every reader of a group (docs/rules.md, "What one
// declaration group is"): the worked group's IMP-2 typed with its supplier, or another part,
// spelled with blanks around it or in another case stays in the group of IMP-1.
class TestDeclarationGroup : public QObject {
    Q_OBJECT

private slots:
    // The chain selects the respelled entry with its group: its lines get their values and tax
    // rows, the added transport is shared over them too, and the group's tax rows are those of the
    // worked group. A supplier that differs inside is another group.
    void chainWorksTheWholeGroup_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("first");  // IMP-1's text, empty: as the fixture has it
        QTest::addColumn<QString>("second"); // IMP-2's text
        QTest::addColumn<QString>("key");    // the group's part as the run is given it
        QTest::addColumn<bool>("together");
        const struct {
            const char* row;
            const char* column;
            QString first, second, key;
            bool together;
        } cases[] = {
            {"supplier with a leading blank", "Cod_Furnizor", {}, QStringLiteral(" F1"), QStringLiteral("F1"), true},
            {"supplier in other case, blanks after it",
             "Cod_Furnizor",
             {},
             QStringLiteral("f1  "),
             QStringLiteral("F1"),
             true},
            {"run given the blank spelling", "Cod_Furnizor", {}, QStringLiteral(" F1"), QStringLiteral(" F1"), true},
            {"transport document with a Romanian letter", "Doc_Transport", QStringLiteral("CMR-Ș7"),
             QStringLiteral(" cmr-ș7"), QStringLiteral("CMR-Ș7"), true},
            {"another supplier", "Cod_Furnizor", {}, QStringLiteral("F 1"), QStringLiteral("F1"), false},
        };
        for (const Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const auto& c : cases)
                QTest::addRow("%s, %s", qPrintable(TestServer::engineName(engine)), c.row)
                    << engine << QString::fromLatin1(c.column) << c.first << c.second << c.key << c.together;
    }
    void chainWorksTheWholeGroup()
    {
        TARVIX_ENGINE();
        QFETCH(QString, column);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, key);
        QFETCH(bool, together);
        TARVIX_DB({
            QStringList workedTaxRows;
            {
                DutyGroupFixture worked(engine);
                entries::calculateGroupDuties(worked.firm, DutyGroupFixture::workedRun());
                workedTaxRows = worked.taxRows();
            }
            DutyGroupFixture f(engine);
            if (!first.isEmpty())
                f.retypeHeader(test::EntryFixture::entryKey(), column, first);
            f.retypeHeader(DutyGroupFixture::secondEntry(), column, second);
            entries::GroupDutyRun run = DutyGroupFixture::workedRun();
            (column == QLatin1String("Cod_Furnizor") ? run.group.Cod_Furnizor : run.group.Doc_Transport) = key;
            entries::calculateGroupDuties(f.firm, run);
            QCOMPARE(f.groupColumn(QStringLiteral("Valoare_Lei")), together ? kGroupValues : kFirstEntryAlone);
            if (together) {
                QCOMPARE(f.taxRows(), workedTaxRows);
            } else {
                QVERIFY(!f.taxRows().isEmpty());
                QVERIFY(f.taxRows().filter(QStringLiteral("IMP-2/")).isEmpty());
            }
        });
    }

    // The batch lists the respelled entry in one group with IMP-1 and calculates it with its
    // group: every line gets its value at the group's rate.
    void batchCalculatesTheWholeGroup_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("supplier");
        for (const Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const char* supplier : {" F1", "f1 "})
                QTest::addRow("%s, \"%s\"", qPrintable(TestServer::engineName(engine)), supplier)
                    << engine << QString::fromLatin1(supplier);
    }
    void batchCalculatesTheWholeGroup()
    {
        TARVIX_ENGINE();
        QFETCH(QString, supplier);
        TARVIX_DB({
            DutyGroupFixture f(engine);
            f.retypeHeader(DutyGroupFixture::secondEntry(), QStringLiteral("Cod_Furnizor"), supplier);
            const QList<entries::DeclarationGroupRow> groups = entries::declarationGroups(f.firm);
            QCOMPARE(groups.size(), 1);
            QCOMPARE(groups.at(0).group.Cod_Furnizor, QStringLiteral("F1"));
            const entries::BatchReport report = entries::recalculateAllGroups(f.firm, groups, {2, 2, 0});
            QCOMPARE(report.calculated, 1);
            QCOMPARE(f.groupColumn(QStringLiteral("Valoare_Lei")),
                     QStringList({"4973.5", "1243.38", "497.35", "746.03", "1657.82"}));
            // IMP-2/1: duty, commission, its typed excise and VAT; IMP-2/2: duty, commission, VAT.
            QCOMPARE(f.taxRows().filter(QStringLiteral("IMP-2/")).size(), 7);
        });
    }

    // Validation and the cumulation mode, from the entry list, go to both entries of the group,
    // whichever of them is selected.
    void listCommandsTakeTheWholeGroup_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("fromSecond");
        for (const Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const char* command : {"validation", "cumulation mode"})
                for (const bool fromSecond : {false, true})
                    QTest::addRow("%s, %s from %s", qPrintable(TestServer::engineName(engine)), command,
                                  fromSecond ? "IMP-2 (\" F1\")" : "IMP-1 (\"F1\")")
                        << engine << QString::fromLatin1(command) << fromSecond;
    }
    void listCommandsTakeTheWholeGroup()
    {
        TARVIX_ENGINE();
        QFETCH(QString, command);
        QFETCH(bool, fromSecond);
        TARVIX_DB({
            DutyGroupFixture f(engine);
            f.retypeHeader(DutyGroupFixture::secondEntry(), QStringLiteral("Cod_Furnizor"), QStringLiteral(" F1"));
            const entries::SelectedEntry entry =
                selected(f.firm, fromSecond ? DutyGroupFixture::secondEntry() : test::EntryFixture::entryKey());
            QVERIFY(entry.isImport());
            const QString flag =
                command == QLatin1String("validation") ? QStringLiteral("Validat") : QStringLiteral("CumulPeDoc");
            QCOMPARE(flagsOf(f.firm, flag), QStringList({"0", "0"}));
            if (command == QLatin1String("validation"))
                entries::validateEntry(f.firm, entry);
            else
                entries::setCumulationMode(f.firm, entry.group(), true);
            QCOMPARE(flagsOf(f.firm, flag), QStringList({"1", "1"}));
        });
    }
};

QTEST_GUILESS_MAIN(TestDeclarationGroup)
#include "tst_declarationgroup.moc"
