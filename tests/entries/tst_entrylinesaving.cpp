#include "EntryEditorSession.h"

#include "support/CellTyping.h"
#include "support/Click.h"
#include "support/ShownTexts.h"

#include "entries/EntryWindows.h"
#include "entries/logic/EntryColumns.h"
#include "lookup/LookupWindows.h"
#include "session/AppState.h"

#include <QCheckBox>
#include <QTest>

using namespace tarvix;
using tarvix::db::Engine;
using tarvix::test::EditorSession;
using tarvix::test::EntryFixture;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;
using L = tarvix::entries::EntryLine::Column;
using Answer = tarvix::ui::MessageBox::Answer;

namespace {

const QString kLongQuestion =
    QStringLiteral("Din aceasta pozitie s-a consumat.\r\nAti modificat CANTITATEA INTRATA.\r\n"
                   "Actualizarea poate sa dureze mai mult timp, CONTINUATI ?");
const QString kShortQuestion = QStringLiteral("Din aceasta pozitie s-a consumat\r\nCONTINUATI ?");
const QString kBelowZero = QStringLiteral("Din aceasta pozitie s-a consumat mai mult decat noua cantitate: "
                                          "cantitatea ramasa ar deveni negativa");

// Quantity, base quantity and remaining quantity of a line of the fixture's entry.
QString stock(const EntryFixture& fixture, int position)
{
    return QStringList{fixture.column(QStringLiteral("Cantitate_Supl")).value(position - 1),
                       fixture.column(QStringLiteral("Cantitate")).value(position - 1),
                       fixture.column(QStringLiteral("Cantitate_ramasa")).value(position - 1)}
        .join(QLatin1Char(' '));
}

} // namespace

class TestEntryLineSaving : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerEntryWindows(WindowRegistry::instance());
        lookup::registerLookupWindows(WindowRegistry::instance());
    }

    // A line from which 6 of 10 were consumed: its main header fields are locked and it is
    // drawn red; a quantity change asks the long question and moves the remaining quantity by
    // as much as the quantity (10/4 -> 12/6 -> 6/0); one that would leave less than nothing is
    // refused; another change asks the short question, and No gives the stored line back. A
    // line from which nothing was consumed takes its new quantity without a question.
    void consumedLine_data() { test::addEngineRows(); }
    void consumedLine()
    {
        TARVIX_ENGINE();
        EditorSession s(engine);
        s.session.consume(2, *Decimal::fromString(QStringLiteral("6")));
        QVERIFY(s.open(EditorMode::Modify, EntryFixture::entryKey()));
        QVERIFY(!s.combo(QStringLiteral("GEN_Combo_Moneda"))->isEnabled());
        QVERIFY(!s.box(QStringLiteral("GEN_TXT_Curs"))->isEnabled());
        QVERIFY(s.box(QStringLiteral("GEN_TXT_DocumentNumar"))->isEnabled());
        auto* consumed = s.window->findChild<QCheckBox*>(QStringLiteral("Check_AfiseazaConsumat"));
        QVERIFY(consumed && consumed->isVisibleTo(s.window));
        QVERIFY(!s.grid->events().rowStyle(1));
        consumed->setChecked(true);
        QVERIFY(!s.grid->events().rowStyle(0));
        QCOMPARE(s.grid->events().rowStyle(1)->backColor, std::optional<quint32>(0x000000FF));

        const struct {
            int column;
            QString typed;
            Answer answer;
            QStringList shown;
            bool stored;
            QString stock;
        } steps[] = {
            {L::CantitateSupl, "12", Answer::Yes, {kLongQuestion}, true, "12 12 6"},
            {L::CantitateSupl, "5", Answer::Yes, {kLongQuestion, kBelowZero}, false, "12 12 6"},
            {L::Denumire, "Surub M10", Answer::No, {kShortQuestion}, false, "12 12 6"},
            {L::CantitateSupl, "6", Answer::Cancel, {kLongQuestion}, false, "12 12 6"},
            {L::CantitateSupl, "6", Answer::Yes, {kLongQuestion}, true, "6 6 0"},
        };
        for (const auto& step : steps) {
            MessageBox::installScript({MessageBox::ScriptedAnswer{step.answer, QString()}});
            MessageBox::clearLog();
            QVERIFY(test::enterIntoCell(*s.grid, 1, step.column, EditorSession::typed(step.typed)));
            QCOMPARE(s.grid->commitEdits(), step.stored);
            QCOMPARE(test::shownTexts(), step.shown);
            QCOMPARE(stock(s.session, 2), step.stock);
            if (s.grid->isRowChanged())
                s.grid->cancelRowChanges();
            QCOMPARE(s.grid->cellValue(1, L::Denumire).toString(), QStringLiteral("Surub M8"));
        }
        QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Error);

        MessageBox::clearLog();
        QVERIFY(test::enterIntoCell(*s.grid, 0, L::CantitateSupl, EditorSession::typed(QStringLiteral("3"))));
        QVERIFY(s.grid->commitEdits());
        QCOMPARE(test::shownTexts(), QStringList());
        QCOMPARE(stock(s.session, 1), QStringLiteral("3 3000 3000"));
    }

    // The defaults of a stored line: a domestic entry's line pays no duty, commission or excise
    // and comes from RO (its VAT stays); an additional code "0" is "000", and an exempted line
    // without one takes the exemption code of the settings (074 when there is none); a line
    // that is not exempted keeps no exemption number.
    void storedLineDefaults_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<int>("exempted");
        QTest::addColumn<QString>("additional");
        QTest::addColumn<QString>("exemptionSetting");
        QTest::addColumn<QString>("expected"); // Proc_Taxe Proc_Comision Proc_TVA Proc_Altele Tara ASY Scutire_Numar
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray e = test::TestServer::engineName(engine).toLatin1();
            QTest::newRow(e + " domestic") << engine << "RO" << 0 << "0"
                                           << ""
                                           << "0 0 19 0 RO 000 -";
            QTest::newRow(e + " import") << engine << "IM" << 0 << "0"
                                         << ""
                                         << "5 1 19 2 IT 000 -";
            QTest::newRow(e + " exempted, no setting") << engine << "IM" << -1 << "000"
                                                       << ""
                                                       << "5 1 19 2 IT 074 S-1";
            QTest::newRow(e + " exempted, setting") << engine << "IM" << 1 << "0"
                                                    << "075"
                                                    << "5 1 19 2 IT 075 S-1";
            QTest::newRow(e + " exempted, own code") << engine << "IM" << 1 << "801"
                                                     << "075"
                                                     << "5 1 19 2 IT 801 S-1";
        }
    }
    void storedLineDefaults()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, origin);
        QFETCH(int, exempted);
        QFETCH(QString, additional);
        QFETCH(QString, exemptionSetting);
        QFETCH(QString, expected);
        TARVIX_REQUIRE_ENGINE(engine);
        EditorSession s(engine);
        s.session.firm.exec(QStringLiteral("UPDATE Magazie_Antet SET Provenienta = ?"), {origin});
        AppState::instance().DefaultExemptionCode = exemptionSetting;
        QVERIFY(s.open(EditorMode::Modify, EntryFixture::entryKey()));
        const struct {
            int column;
            QVariant value;
        } cells[] = {{L::ProcTaxe, 5},
                     {L::ProcComision, 1},
                     {L::ProcTva, 19},
                     {L::ProcAltele, 2},
                     {L::Scutire, exempted},
                     {L::ScutireNumar, QStringLiteral("S-1")},
                     {L::AsyAditional, additional}};
        for (const auto& cell : cells)
            QVERIFY(s.grid->setCellValue(1, cell.column, cell.value));
        QVERIFY2(s.grid->commitEdits(), qPrintable(test::shownTexts().join(QLatin1Char('|'))));
        QStringList stored;
        for (const char* field : {"Proc_Taxe", "Proc_Comision", "Proc_TVA", "Proc_Altele", "Tara_Origine",
                                  "ASY_Aditional", "Scutire_Numar"})
            stored << s.session.column(QString::fromLatin1(field)).value(1);
        QCOMPARE(stored.join(QLatin1Char(' ')), expected);
        AppState::instance().DefaultExemptionCode.clear();
    }

    // The key of an entry with lines changes with its lines; the key of an entry from which
    // goods were consumed does not change (the message says why), nor does anything else of it.
    void keyChange_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("consumed");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray e = test::TestServer::engineName(engine).toLatin1();
            QTest::newRow(e + " nothing consumed") << engine << false;
            QTest::newRow(e + " consumed") << engine << true;
        }
    }
    void keyChange()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, consumed);
        TARVIX_REQUIRE_ENGINE(engine);
        EditorSession s(engine);
        if (consumed)
            s.session.consume(1, *Decimal::fromString(QStringLiteral("1")));
        QVERIFY(s.open(EditorMode::Modify, EntryFixture::entryKey()));
        db::EntryKey moved = EntryFixture::entryKey();
        moved.Document_Numar = QStringLiteral("IMP-9");
        s.box(QStringLiteral("GEN_TXT_DocumentNumar"))->setText(moved.Document_Numar);
        s.box(QStringLiteral("IMP_TXT_EUR1"))->setText(QStringLiteral("EUR1-7"));
        MessageBox::clearLog();
        test::click(s.window, QStringLiteral("CmdUpdate"));
        QCOMPARE(test::shownTexts(),
                 consumed ? QStringList{QStringLiteral("Din aceasta intrare s-a consumat: cheia documentului (numar, "
                                                       "data, magazie, fel marfa) nu se poate modifica")}
                          : QStringList());
        QCOMPARE(s.session.lineCount(moved), consumed ? 0 : 3);
        QCOMPARE(s.session.lineCount(), consumed ? 3 : 0);
        const QVariant eur1 = s.session.firm.scalar(QStringLiteral("SELECT EUR1_Nr FROM Magazie_Antet"));
        QCOMPARE(eur1.isNull() ? QString() : eur1.toString(), consumed ? QString() : QStringLiteral("EUR1-7"));
        if (!consumed)
            QCOMPARE(s.grid->recordCount(), 3);
    }

    // An entry that cannot be read is reported and the editor does not open empty.
    void unreadableEntry_data() { test::addEngineRows(); }
    void unreadableEntry()
    {
        TARVIX_ENGINE();
        EditorSession s(engine);
        AppState::instance().FirmConnection = db::Database(); // the firm's database is gone
        MessageBox::clearLog();
        const bool opened = s.open(EditorMode::Modify, EntryFixture::entryKey());
        AppState::instance().FirmConnection = s.session.firm;
        QVERIFY(!opened);
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_INTRARI")));
        QCOMPARE(MessageBox::log().size(), 1);
        QCOMPARE(MessageBox::log().first().title, MessageBox::titleError());
    }
};

QTEST_MAIN(TestEntryLineSaving)
#include "tst_entrylinesaving.moc"
