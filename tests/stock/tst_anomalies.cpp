#include "support/ConsumptionFixture.h"
#include "support/ShownTexts.h"
#include "support/TempInstallation.h"

#include "administration/MaintenanceCommands.h"
#include "database/RecordSet.h"
#include "database/procedures/ProcedureRegistry.h"
#include "entries/logic/EntryRecords.h"
#include "stock/Frm_Anomalii.h"
#include "stock/StockCardRegistration.h"
#include "stock/logic/AnomalyChecks.h"
#include "widgets/DataGrid.h"
#include "widgets/DesktopService.h"
#include "widgets/WindowRegistry.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTest>

using namespace tarvix;
using tarvix::test::TestServer;
using tarvix::ui::WindowRegistry;

namespace {

// Three entries of MX, each its own declaration DV-<number> of its own day: A1 of 10.01.2024
// (20), A2 of 12.02.2024 (10), A3 of 15.03.2024 (5), all warehouse M1, supplier F1, EUR.
struct AnomalyFirm : test::ConsumptionFixture {
    explicit AnomalyFirm(db::Engine engine) : ConsumptionFixture(engine)
    {
        a1 = addStock(QStringLiteral("A1"), QDate(2024, 1, 10), QDate(2024, 1, 10), 1, QStringLiteral("MX"),
                      QStringLiteral("20"));
        a2 = addStock(QStringLiteral("A2"), QDate(2024, 2, 12), QDate(2024, 2, 12), 1, QStringLiteral("MX"),
                      QStringLiteral("10"));
        a3 = addStock(QStringLiteral("A3"), QDate(2024, 3, 15), QDate(2024, 3, 15), 1, QStringLiteral("MX"),
                      QStringLiteral("5"));
    }

    // The entry's declaration and transport document typed anew in its header and saved, as the
    // entry editor saves them.
    void retypeDeclaration(const db::EntryKey& entry, const QString& number, const QDate& date,
                           const QString& transport) const
    {
        const entries::EntryRecords records = entries::EntryRecords::open(firm, entry, EditorMode::Modify);
        db::RecordSet& header = *records.header;
        header.setValue(QStringLiteral("DV_Numar"), number);
        header.setValue(QStringLiteral("DV_Data"), date);
        header.setValue(QStringLiteral("Doc_Transport"), transport.isEmpty() ? QVariant() : QVariant(transport));
        if (!header.update())
            throw std::runtime_error("the entry header was not saved");
    }

    // Deliberate damage no window writes: a line's remaining quantity or its quantity in the
    // supplementary unit set by hand.
    void spoil(const db::EntryLineKey& line, const QString& column, const QString& value) const
    {
        const db::SqlCondition where = line.condition();
        firm.exec(QStringLiteral("UPDATE Magazie_Continut SET %1 = ?").arg(column) + where.where(),
                  QVariantList{test::decimalValue(value)} + where.params);
    }

    db::EntryLineKey a1, a2, a3;
};

QStringList viewRows(const db::Database& firm, const QString& sql)
{
    const db::ResultSet rows = firm.query(sql);
    QStringList texts;
    for (int row = 0; row < rows.rowCount(); ++row) {
        QStringList values;
        for (int c = 0; c < rows.fieldCount(); ++c)
            values << test::shortNumber(rows.value(row, c));
        texts << values.join(u' ');
    }
    return texts;
}

QStringList items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

// The anomaly views and the window that lists them: what makes a row an anomaly, which kinds the
// menu offers, each shown as its own view.
class TestAnomalies : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerStockCard(WindowRegistry::instance(), db::ProcedureRegistry::instance()); }
    void cleanup() { WindowRegistry::instance().unload(QStringLiteral("Frm_Anomalii")); }

    // Duplicate_DVOT_Count: a declaration (number, date, office) carried by more than one
    // declaration group; the entries of one group share it by design. A2's declaration retyped
    // as A1's with its own transport document (another group); A3's as A1's in its group's terms
    // (blanks around it and another case are the same text).
    void duplicateDeclarations_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("a2");        // number / transport; empty: untouched
        QTest::addColumn<QString>("a3");
        QTest::addColumn<QStringList>("rows"); // number date office groups entries
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " none") << engine << "" << "" << QStringList{};
            QTest::newRow(name + " one group") << engine << "" << " dv-a1 /" << QStringList{};
            QTest::newRow(name + " two groups") << engine << "DV-A1/CMR 2" << "" << QStringList{"DV-A1 2024-01-10  2 2"};
            QTest::newRow(name + " two groups, one of two entries")
                << engine << "DV-A1/CMR 2" << "dv-a1 /" << QStringList{"DV-A1 2024-01-10  2 3"};
            QTest::newRow(name + " one group, transport in another case")
                << engine << "DV-A1/CMR 2" << "DV-A1/cmr 2 " << QStringList{"DV-A1 2024-01-10  2 3"};
        }
    }
    void duplicateDeclarations()
    {
        TARVIX_ENGINE();
        QFETCH(QString, a2);
        QFETCH(QString, a3);
        QFETCH(QStringList, rows);
        std::unique_ptr<AnomalyFirm> f;
        TARVIX_DB(f = std::make_unique<AnomalyFirm>(engine));
        for (const auto& [entry, typed] : {std::pair{f->a2, a2}, std::pair{f->a3, a3}}) {
            if (typed.isEmpty())
                continue;
            const QStringList parts = typed.split(u'/');
            TARVIX_DB(f->retypeDeclaration(entry, parts.at(0), QDate(2024, 1, 10), parts.at(1)));
        }
        QStringList shown;
        TARVIX_DB(shown = viewRows(f->firm, QStringLiteral("SELECT DVOT_Nr, DVOT_Data, Cod_Vama, Grupuri, Intrari "
                                                           "FROM Duplicate_DVOT_Count")));
        for (QString& row : shown) // the date as the server gives it
            row.replace(QStringLiteral("T00:00:00"), QString());
        QCOMPARE(shown, rows);
        QCOMPARE(stock::countAnomalies(f->firm, QStringLiteral("Duplicate_DVOT_Count"), 1), rows.isEmpty() ? 0 : 1);
    }

    // "Diferente-Anomalii": the kinds that have rows, in their fixed order, each item showing its
    // own view with its caption and colour; none: the message and no window.
    void kinds_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<bool>("remaining");     // A1's remaining spoilt: both quantity views
        QTest::addColumn<bool>("supplementary"); // A2's supplementary quantity spoilt
        QTest::addColumn<bool>("duplicate");     // A2 carries A1's declaration in another group
        QTest::addColumn<QStringList>("items");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " none") << engine << false << false << false << QStringList{};
            QTest::newRow(name + " only duplicates") << engine << false << false << true
                                                     << QStringList{"Duplicate DVOT"};
            QTest::newRow(name + " two views") << engine << false << true << true
                                               << QStringList{"Diferente UM Supl", "Duplicate DVOT"};
            QTest::newRow(name + " difference and duplicate")
                << engine << true << false << true
                << QStringList{"Diferente Consum", "Diferente UM Supl", "Duplicate DVOT"};
        }
    }
    void kinds()
    {
        TARVIX_ENGINE();
        QFETCH(bool, remaining);
        QFETCH(bool, supplementary);
        QFETCH(bool, duplicate);
        QFETCH(QStringList, items);
        std::unique_ptr<AnomalyFirm> f;
        TARVIX_DB({
            f = std::make_unique<AnomalyFirm>(engine);
            if (duplicate)
                f->retypeDeclaration(f->a2, QStringLiteral("DV-A1"), QDate(2024, 1, 10), QStringLiteral("CMR 2"));
            if (remaining)
                f->spoil(f->a1, QStringLiteral("Cantitate_ramasa"), QStringLiteral("17"));
            if (supplementary)
                f->spoil(f->a2, QStringLiteral("Cantitate_Supl"), QStringLiteral("12"));
        });
        admin::MaintenanceCommands::anomalies();
        auto* window = qobject_cast<Frm_Anomalii*>(WindowRegistry::instance().find(QStringLiteral("Frm_Anomalii")));
        if (items.isEmpty()) {
            QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("Nu Exista Diferente sau Anomalii, NIMIC DE AFISAT")});
            QVERIFY(!window);
            return;
        }
        QCOMPARE(test::shownTexts(), QStringList());
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Diferente - Anomalii"));
        auto* box = window->findChild<QComboBox*>(QStringLiteral("CmbSelectie"));
        QCOMPARE(::items(box), items);
        const QHash<QString, QPair<QString, QString>> looks{
            {"Diferente Consum", {"Diferente Cantitative Initial-Ramas-Consum", "A1"}},
            {"Diferente UM Supl", {"Diferente Cantitative UM Suplimentare", remaining ? "A1" : "A2"}},
            {"Duplicate DVOT", {"DUPLICATE DVOT-uri ", "DV-A1"}},
        };
        const auto* list = window->findChild<ui::DataGrid*>(QStringLiteral("ListAnomalii"));
        for (int i = items.size() - 1; i >= 0; --i) {
            box->setCurrentIndex(i);
            emit box->activated(i);
            QVERIFY(list->isVisible());
            QCOMPARE(window->findChild<QLabel*>(QStringLiteral("ListAnomalii_Caption"))->text(),
                     looks.value(items.at(i)).first);
            QCOMPARE(list->recordCount(), 1);
            QCOMPARE(list->cellValue(0, 0).toString(), looks.value(items.at(i)).second);
        }
    }

    // Every activation reads the selected view again: a difference repaired meanwhile is gone
    // when the user comes back; the export writes every row and leaves the list as it was.
    void activationAndExport_data() { test::addEngineRows(); }
    void activationAndExport()
    {
        TARVIX_ENGINE();
        test::TempInstallation installation;
        std::unique_ptr<AnomalyFirm> f;
        TARVIX_DB({
            f = std::make_unique<AnomalyFirm>(engine);
            f->spoil(f->a1, QStringLiteral("Cantitate_ramasa"), QStringLiteral("17"));
            f->spoil(f->a2, QStringLiteral("Cantitate_ramasa"), QStringLiteral("9"));
        });
        admin::MaintenanceCommands::anomalies();
        auto* window = qobject_cast<Frm_Anomalii*>(WindowRegistry::instance().find(QStringLiteral("Frm_Anomalii")));
        QVERIFY(window);
        const auto* list = window->findChild<ui::DataGrid*>(QStringLiteral("ListAnomalii"));
        QCOMPARE(window->findChild<QComboBox*>(QStringLiteral("CmbSelectie"))->currentText(),
                 QStringLiteral("Diferente Consum"));
        QCOMPARE(list->recordCount(), 2);

        QStringList opened;
        ui::DesktopService::installHandler([&opened](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
        const auto removeHandler = qScopeGuard([] { ui::DesktopService::removeHandler(); });
        window->exportToExcel();
        QCOMPARE(opened.size(), 1);
        QVERIFY(QFile::exists(opened.first()));
        QCOMPARE(list->recordCount(), 2);

        TARVIX_DB(stock::repairConsumptionDifferences(f->firm));
        QCOMPARE(list->recordCount(), 2); // not read again until the window is activated
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(window, &activate);
        QCOMPARE(list->recordCount(), 0);
        QVERIFY(list->isVisible());
    }
};

QTEST_MAIN(TestAnomalies)
#include "tst_anomalies.moc"
