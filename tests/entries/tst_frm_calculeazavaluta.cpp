#include "core/DisplayFormat.h"
#include "support/Click.h"
#include "support/DutyGroupFixture.h"
#include "support/EntryListRows.h"
#include "support/ShownTexts.h"

#include "entries/EntryWindows.h"
#include "entries/Frm_CalculeazaValuta.h"
#include "session/AppState.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "entries/logic/DutyChains.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>

using namespace tarvix;
using tarvix::test::DutyGroupFixture;
using tarvix::ui::WindowRegistry;

namespace {

// A number as the user types it, in the locale's notation.
QString typedNumber(QString pointText)
{
    return pointText.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// The list on IMP-1, with additional costs, of the origin given; the recalculation window the
// list's "Reds. Costuri Transport" opened for it (null when it opened none). Lei and currency
// values to 2 decimals.
Frm_CalculeazaValuta* openRecalculation(const DutyGroupFixture& f, const QString& origin)
{
    AppState::instance().LeiRoundingDecimals = 2;
    AppState::instance().CurrencyRoundingDecimals = 2;
    f.firm.exec(QStringLiteral("UPDATE Magazie_Antet SET CostSuplimentar = 1, Provenienta = ? WHERE Document_Numar = "
                               "'IMP-1'"),
                {origin});
    Frm_Lista_Intrari* list = test::openEntryList();
    if (!list || !test::selectEntryRow(list, QStringLiteral("IMP-1")))
        return nullptr;
    test::click(list, QStringLiteral("CmdCalculeaza"));
    return qobject_cast<Frm_CalculeazaValuta*>(WindowRegistry::instance().find(QStringLiteral("Frm_CalculeazaValuta")));
}

void typeInto(QWidget* window, const char* box, const QString& text)
{
    window->findChild<QLineEdit*>(QLatin1String(box))->setText(text);
}

QString labelText(const QWidget* window, const char* name)
{
    return window->findChild<QLabel*>(QLatin1String(name))->text();
}

} // namespace

// "Reds. Costuri Transport" and its window: an import entry gets its lines' values anew with the
// transport costs shared over them, its tax rows untouched; any other entry runs the whole chain
// of one document. The numbers are those of docs/rules.md ("Value recalculation of one document").
class TestFrmCalculeazaValuta : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerEntryWindows(WindowRegistry::instance()); }
    void cleanup()
    {
        ui::MessageBox::installScript();
        WindowRegistry::instance().unload(QStringLiteral("Frm_CalculeazaValuta"));
        WindowRegistry::instance().unload(QStringLiteral("Frm_Lista_Intrari"));
    }

    // What the window shows and does for each origin: the import way keeps the group's tax rows
    // (worked by the group chain first), the domestic way writes the document's anew.
    void recalculatesByOrigin_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("addedRate");
        QTest::addColumn<QStringList>("lei");
        QTest::addColumn<QStringList>("taxes"); // of IMP-1; empty: the rows the group chain wrote
        const QStringList withCosts{"5306.84", "1326.71", "530.68", "782.85", "1739.64"};
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = test::TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " import with costs") << engine << "IM"
                                                       << "100"
                                                       << "USD"
                                                       << "4.5" << withCosts << QStringList();
            QTest::newRow(name + " import in small letters") << engine << "im"
                                                             << "100"
                                                             << "USD"
                                                             << "4.5" << withCosts << QStringList();
            QTest::newRow(name + " import, boxes empty")
                << engine << "IM"
                << ""
                << ""
                << "" << QStringList{"4973.5", "1243.38", "497.35", "782.85", "1739.64"} << QStringList();
            QTest::newRow(name + " domestic with costs")
                << engine << "RO"
                << "100"
                << "USD"
                << "4.5" << withCosts
                << QStringList{
                       "IMP-1/1 01 5306.84 2.7 143.28 A", "IMP-1/1 03 5463.39 19 1038.04 G",
                       "IMP-1/1 09 5306.84 0.25 13.27 A", "IMP-1/2 01 1326.71 3.7 49.09 A",
                       "IMP-1/2 03 1379.12 19 262.03 G",  "IMP-1/2 09 1326.71 0.25 3.32 A",
                       "IMP-1/3 01 530.68 3.3 17.51 A",   "IMP-1/3 03 554.83 19 105.42 G",
                       "IMP-1/3 04 530.68 1 5.31 A",      "IMP-1/3 09 530.68 0.25 1.33 A",
                   };
        }
    }
    void recalculatesByOrigin()
    {
        TARVIX_ENGINE();
        QFETCH(QString, origin);
        QFETCH(QString, amount);
        QFETCH(QString, currency);
        QFETCH(QString, addedRate);
        QFETCH(QStringList, lei);
        QFETCH(QStringList, taxes);
        DutyGroupFixture f(engine);
        entries::calculateGroupDuties(f.firm, DutyGroupFixture::workedRun());
        const QStringList groupTaxes = f.taxRows();
        QPointer<Frm_CalculeazaValuta> window = openRecalculation(f, origin);
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Calculeaza Valori si Taxe"));
        const bool import = origin.toUpper() == QLatin1String("IM");
        // An import entry holds the list and names nothing; another names its document.
        QCOMPARE(window->isModal(), import);
        QCOMPARE(labelText(window, "Label2"), import ? QString() : QStringLiteral("Document Numar  : IMP-1"));
        QCOMPARE(labelText(window, "Label6"), import ? QString() : QStringLiteral("Moneda : EUR"));
        QCOMPARE(labelText(window, "Label1"),
                 import ? QStringLiteral("Curs de schimb") : QStringLiteral("Curs de schimb  EUR : "));
        QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("TxtCursSchimb"))->text(), typedNumber("4.9735"));

        typeInto(window, "TxtValoareAdaugat", typedNumber(amount));
        typeInto(window, "TxtCursAdaugat", typedNumber(addedRate));
        window->findChild<ui::LookupCombo*>(QStringLiteral("TxtMonedaAdaugat"))->setValue(currency);
        test::click(window, QStringLiteral("CmdCalculeaza"));
        QVERIFY2(test::shownTexts().isEmpty(), qPrintable(test::shownTexts().join(u'|')));
        QTRY_VERIFY(window.isNull());
        QCOMPARE(f.groupColumn(QStringLiteral("Valoare_Lei")), lei);
        if (taxes.isEmpty()) {
            QCOMPARE(f.taxRows(), groupTaxes);
        } else {
            const QStringList others = groupTaxes.filter(QStringLiteral("IMP-2/"));
            QCOMPARE(f.taxRows(), taxes + others);
        }
    }

    // A typed rate is what the values are calculated at, and the header keeps it; a refusal (an
    // empty rate, costs without their rate, a text that is no number) is shown, changes nothing
    // and leaves the window open with what was typed.
    void rateAndRefusals_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("refusal"); // words of the message; empty: calculated
        QTest::addColumn<QStringList>("lei"); // of IMP-1
        QTest::addColumn<QString>("headerRate");
        const QStringList before{"-", "-", "-"};
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = test::TestServer::engineName(engine).toUtf8();
            for (const char* origin : {"IM", "RO"}) {
                const QByteArray row = name + ' ' + origin;
                QTest::newRow(row + " typed rate") << engine << origin << "5"
                                                   << ""
                                                   << "" << QStringList{"5000", "1250", "500"} << "5";
                QTest::newRow(row + " empty rate") << engine << origin << ""
                                                   << ""
                                                   << "cursul de schimb" << before << "4.9735";
                QTest::newRow(row + " costs without rate") << engine << origin << "4.9735"
                                                           << "100"
                                                           << "cursul costului suplimentar" << before << "4.9735";
                QTest::newRow(row + " no number") << engine << origin << "4.9735"
                                                  << "o suta"
                                                  << "Valoare de Adaugat : nu este un numar" << before << "4.9735";
            }
        }
    }
    void rateAndRefusals()
    {
        TARVIX_ENGINE();
        QFETCH(QString, origin);
        QFETCH(QString, rate);
        QFETCH(QString, amount);
        QFETCH(QString, refusal);
        QFETCH(QStringList, lei);
        QFETCH(QString, headerRate);
        DutyGroupFixture f(engine);
        QPointer<Frm_CalculeazaValuta> window = openRecalculation(f, origin);
        QVERIFY(window);
        typeInto(window, "TxtCursSchimb", typedNumber(rate));
        typeInto(window, "TxtValoareAdaugat", typedNumber(amount));
        test::click(window, QStringLiteral("CmdCalculeaza"));
        const QStringList shown = test::shownTexts();
        if (refusal.isEmpty()) {
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join(u'|')));
            QTRY_VERIFY(window.isNull());
        } else {
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.first().startsWith(QStringLiteral("Eroare: ")) && shown.first().contains(refusal),
                     qPrintable(shown.first()));
            QVERIFY(window && window->isVisible());
            QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("TxtValoareAdaugat"))->text(), typedNumber(amount));
        }
        QCOMPARE(f.groupColumn(QStringLiteral("Valoare_Lei")).mid(0, 3), lei);
        QCOMPARE(test::shortNumber(f.firm.scalar(
                     QStringLiteral("SELECT Curs_Schimb FROM Magazie_Antet WHERE Document_Numar = 'IMP-1'"))),
                 headerRate);
    }

    // The list's command: the additional costs are asked for first (a validated entry without
    // them hears of the costs), then a validated entry is refused; neither opens the window.
    void listRefuses_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<int>("costs");
        QTest::addColumn<int>("validated");
        QTest::addColumn<QString>("shown");
        const QString noCosts = QStringLiteral(
            "Pentru a adauga costuri suplimentare de transport va rog bifati in antetul facturii COSTURI SUPLIMANTARE");
        const QString refused = QStringLiteral("Acest document : IMP-1 / ")
            + tarvix::DisplayFormat::shortDate(QDate(2024, 3, 15))
            + QStringLiteral("\r\nEste VALIDAT, nu se poate modifica");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = test::TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " no costs") << engine << 0 << 0 << noCosts;
            QTest::newRow(name + " validated without costs") << engine << 0 << 1 << noCosts;
            QTest::newRow(name + " validated") << engine << 1 << 1 << refused;
        }
    }
    void listRefuses()
    {
        TARVIX_ENGINE();
        QFETCH(int, costs);
        QFETCH(int, validated);
        QFETCH(QString, shown);
        test::EntryFixture f(engine);
        f.firm.exec(QStringLiteral("UPDATE Magazie_Antet SET CostSuplimentar = ?"), {costs});
        f.setValidated(validated);
        Frm_Lista_Intrari* list = test::openEntryList();
        QVERIFY(list && test::selectEntryRow(list, QStringLiteral("IMP-1")));
        test::click(list, QStringLiteral("CmdCalculeaza"));
        QCOMPARE(test::shownTexts(), QStringList{shown});
        QVERIFY(!WindowRegistry::instance().find(QStringLiteral("Frm_CalculeazaValuta")));
    }
};

QTEST_MAIN(TestFrmCalculeazaValuta)
#include "tst_frm_calculeazavaluta.moc"
