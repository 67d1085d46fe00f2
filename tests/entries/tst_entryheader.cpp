#include "core/DisplayFormat.h"
#include "EntryEditorSession.h"

#include "support/Click.h"
#include "support/PrintPreviewProbe.h"
#include "support/ShownTexts.h"

#include "entries/EntryHeaderPanel.h"
#include "entries/EntryWindows.h"
#include "entries/logic/EntryColumns.h"
#include "lookup/LookupWindows.h"
#include "session/AppState.h"
#include "widgets/GridLayoutFile.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QApplication>
#include <QPrintPreviewDialog>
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

// Two kinds of entry of the customs operations: a suspensive one and a final one.
void addEntryKinds(const db::Database& common)
{
    const QString kind = QStringLiteral("INSERT INTO FEL_INTRARI_ANTET (COD_INTERN, DESCRIERE, Operatiune, Regim, "
                                        "OP_SUSPENSIVA, OP_VAMALA) VALUES (?, ?, ?, ?, ?, 1)");
    common.exec(kind,
                {QStringLiteral("IM5S"), QStringLiteral("Perfectionare activa"), QStringLiteral("IM5"),
                 QStringLiteral("5100"), 1});
    common.exec(
        kind,
        {QStringLiteral("IM40"), QStringLiteral("Import definitiv"), QStringLiteral("IM4"), QStringLiteral("4000"), 0});
}

bool ticked(const EditorSession& s, const QString& name)
{
    return s.window->findChild<QCheckBox*>(name)->isChecked();
}

// The firm's usable guarantee letter SG-7 (dated 5.1 of last year) and one of a broker.
void addGuaranteeLetters(const db::Database& common)
{
    const QDate today = QDate::currentDate();
    const QString letter =
        QStringLiteral("INSERT INTO SG (Cod_Fiscal, SG_Numar, SG_Data_Inceput, SG_Data_Sfirsit, "
                       "SG_Suma, SG_Anulata, SG_Comisionar, SG_Banca) VALUES (?, ?, ?, ?, 1000, 0, ?, "
                       "'BCR')");
    common.exec(letter,
                {QStringLiteral("RO100"), QStringLiteral("SG-7"), QDate(today.year() - 1, 1, 5), today.addDays(90), 0});
    common.exec(letter,
                {QStringLiteral("RO300"), QStringLiteral("SG-B"), QDate(today.year() - 1, 2, 1), today.addDays(30), 1});
}

// The header controls and labels a layout shows, by name.
QStringList shownControls(const EditorSession& s, const QStringList& names)
{
    QStringList shown;
    for (const QString& name : names)
        if (!s.window->findChild<QWidget*>(name)->isHidden())
            shown << name;
    return shown;
}

} // namespace

class TestEntryHeader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerEntryWindows(WindowRegistry::instance());
        lookup::registerLookupWindows(WindowRegistry::instance());
    }

    // A chosen kind of entry brings its operation and regime; a suspensive kind comes free of
    // charge and does not become the firm's property, a final one the reverse; all is stored
    // with the header.
    void kindOfEntry_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expected"); // operation, regime, then the three flags
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray e = test::TestServer::engineName(engine).toLatin1();
            QTest::newRow(e + " suspensive") << engine << "IM5S" << QStringList{"IM5", "5100", "1", "1", "0"};
            QTest::newRow(e + " final") << engine << "im40" << QStringList{"IM4", "4000", "0", "0", "1"};
        }
    }
    void kindOfEntry()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        TARVIX_REQUIRE_ENGINE(engine);
        EditorSession s(engine);
        addEntryKinds(s.session.common);
        QVERIFY(s.open(EditorMode::Modify, EntryFixture::entryKey()));
        QVERIFY(s.choose(QStringLiteral("IMP_Combo_Fel_Intrare"), kind));
        const QStringList shown{s.shownText(QStringLiteral("IMP_TXT_FelOP")),
                                s.shownText(QStringLiteral("IMP_TXT_Regim")),
                                QString::number(ticked(s, QStringLiteral("IMP_Check_Deblocari"))),
                                QString::number(ticked(s, QStringLiteral("GEN_Check_LivrareGratuita"))),
                                QString::number(ticked(s, QStringLiteral("GEN_CheckProprietate")))};
        QCOMPARE(shown, expected);
        MessageBox::clearLog();
        test::click(s.window, QStringLiteral("CmdUpdate"));
        QCOMPARE(test::shownTexts(), QStringList());
        const db::ResultSet header = s.session.firm.query(
            QStringLiteral("SELECT Fel_Op, Regim, OP_SUSPENSIVA, Livrare_Gratuita, Proprietate FROM Magazie_Antet"));
        QStringList stored;
        for (int column = 0; column < header.fieldCount(); ++column)
            stored << test::shortNumber(header.value(0, column));
        QCOMPARE(stored, expected);
    }

    // An entry opened to modify shows its stored kind (the kinds of its origin are listed
    // first), and "Retine Modificari" with nothing changed stores the header as it was: the
    // entry keeps its kind, and so its declaration group.
    void unchangedEntryKeepsItsKind_data() { test::addEngineRows(); }
    void unchangedEntryKeepsItsKind()
    {
        TARVIX_ENGINE();
        EditorSession s(engine);
        addEntryKinds(s.session.common);
        QVERIFY(s.open(EditorMode::Modify, EntryFixture::entryKey()));
        QVERIFY(s.choose(QStringLiteral("IMP_Combo_Fel_Intrare"), QStringLiteral("im5s")));
        test::click(s.window, QStringLiteral("CmdUpdate"));
        s.close();
        const auto storedHeader = [&] {
            const db::ResultSet rows = s.session.firm.query(QStringLiteral("SELECT * FROM Magazie_Antet"));
            QStringList values;
            for (int column = 0; column < rows.fieldCount(); ++column)
                values << rows.fields().at(column) + QLatin1Char('=') + test::shortNumber(rows.value(0, column));
            return values;
        };
        const QStringList before = storedHeader();
        QVERIFY(before.contains(QStringLiteral("Fel_Import=IM5S")));

        QVERIFY(s.open(EditorMode::Modify, EntryFixture::entryKey()));
        QCOMPARE(s.combo(QStringLiteral("IMP_Combo_Fel_Intrare"))->currentText(), QStringLiteral("IM5S"));
        QCOMPARE(s.combo(QStringLiteral("IMP_Combo_Fel_Intrare"))->value(), QVariant(QStringLiteral("IM5S")));
        MessageBox::clearLog();
        test::click(s.window, QStringLiteral("CmdUpdate"));
        QCOMPARE(test::shownTexts(), QStringList());
        QCOMPARE(storedHeader(), before);
    }

    // The origin, delivery-condition and customs-office lists come from the common database:
    // the two origins, the eleven delivery conditions, the sample offices; a code is taken in
    // any case and stored as the list holds it.
    void commonCodeLists_data() { test::addEngineRows(); }
    void commonCodeLists()
    {
        TARVIX_ENGINE();
        EditorSession s(engine);
        QVERIFY(s.open(EditorMode::Modify, EntryFixture::entryKey()));
        QCOMPARE(s.combo(QStringLiteral("GEN_Combo_Provenienta"))->list()->rowCount(), 2);
        QCOMPARE(s.combo(QStringLiteral("IMP_Combo_CondLivrare"))->list()->rowCount(), 11);
        QVERIFY(s.combo(QStringLiteral("IMP_Combo_VamaIntrare"))->list()->rowCount() >= 1);
        QVERIFY(s.choose(QStringLiteral("GEN_Combo_Provenienta"), QStringLiteral("ro")));
        QVERIFY(s.choose(QStringLiteral("IMP_Combo_CondLivrare"), QStringLiteral("dpu")));
        QVERIFY(s.choose(QStringLiteral("IMP_Combo_VamaIntrare"), QStringLiteral("ROBV0300")));
        MessageBox::clearLog();
        test::click(s.window, QStringLiteral("CmdUpdate"));
        QCOMPARE(test::shownTexts(), QStringList());
        const db::ResultSet stored =
            s.session.firm.query(QStringLiteral("SELECT Provenienta, Incoterms_COD, Cod_Vama FROM Magazie_Antet"));
        QCOMPARE(
            QStringList({stored.value(0, 0).toString(), stored.value(0, 1).toString(), stored.value(0, 2).toString()}),
            QStringList({"RO", "DPU", "ROBV0300"}));
        QVERIFY(!s.choose(QStringLiteral("IMP_Combo_CondLivrare"), QStringLiteral("XYZ")));
    }

    // A new entry proposes the default customs office ("873", the setting's default), which the
    // office list holds.
    void newEntryProposesAListedOffice_data() { test::addEngineRows(); }
    void newEntryProposesAListedOffice()
    {
        TARVIX_ENGINE();
        EditorSession s(engine);
        AppState::instance().DefaultCustomsOffice = QStringLiteral("873");
        QVERIFY(s.open(EditorMode::Add));
        ui::LookupCombo* offices = s.combo(QStringLiteral("IMP_Combo_VamaIntrare"));
        QCOMPARE(offices->value().toString(), QStringLiteral("873"));
        QVERIFY(offices->valueRow() >= 0);
        QVERIFY(offices->checkText());
        QCOMPARE(test::shownTexts(), QStringList());
    }

    // The guarantee letters are the firm's usable ones (SG_Return_Valabile); choosing one brings
    // its date and its guarantor's fiscal code; a number not in the list is refused with its
    // text and the box emptied; a box left empty stores the header and offers to read it again.
    void guaranteeLetter_data() { test::addEngineRows(); }
    void guaranteeLetter()
    {
        TARVIX_ENGINE();
        EditorSession s(engine);
        addGuaranteeLetters(s.session.common);
        QVERIFY(s.open(EditorMode::Modify, EntryFixture::entryKey()));
        ui::LookupCombo* letters = s.combo(QStringLiteral("TMP_TXT_SGNumar"));
        QCOMPARE(letters->list()->rowCount(), 2);
        QVERIFY(s.choose(QStringLiteral("TMP_TXT_SGNumar"), QStringLiteral("sg-b")));
        QCOMPARE(s.shownText(QStringLiteral("TMP_TXT_CFGarant")), QStringLiteral("RO300"));
        QVERIFY(s.choose(QStringLiteral("TMP_TXT_SGNumar"), QStringLiteral("SG-7")));
        const QDate letterDate(QDate::currentDate().year() - 1, 1, 5);
        QCOMPARE(s.shownText(QStringLiteral("TMP_TXT_SGData")),
                 tarvix::DisplayFormat::shortDate(letterDate));
        QCOMPARE(s.shownText(QStringLiteral("TMP_TXT_CFGarant")), QStringLiteral("RO100"));

        MessageBox::clearLog();
        QVERIFY(!s.choose(QStringLiteral("TMP_TXT_SGNumar"), QStringLiteral("SG-404")));
        QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("Nu exista in lista: SG-404")});
        QCOMPARE(MessageBox::log().last().title, QStringLiteral("Mesaj"));
        QCOMPARE(letters->text(), QString());

        // Left empty: the header is stored (the letter's data with it), then the question of
        // "Refresh" (answered No).
        MessageBox::installScript({MessageBox::ScriptedAnswer{Answer::No, QString()}});
        QVERIFY(letters->checkText());
        QCOMPARE(MessageBox::log().last().text,
                 QStringLiteral("Doar daca ati modificat:Numar, Data, Magazia, Fel Marfa, SG Numar\r\nContinuati ?"));
        const db::ResultSet stored =
            s.session.firm.query(QStringLiteral("SELECT SG_Numar, SG_Data, CF_Garant FROM Magazie_Antet"));
        QVERIFY(stored.value(0, 0).isNull());
        QCOMPARE(stored.value(0, 1).toDate(), letterDate);
        QCOMPARE(stored.value(0, 2).toString(), QStringLiteral("RO100"));
    }

    // The layouts of the header (those of a taken-over entry): an origin "IM" (exactly) shows the
    // declaration's controls, and the temporary-regime group once a suspensive kind is chosen
    // (a final kind hides it); any other origin hides both. The suspensive layout follows its flag.
    void headerLayouts_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("shown");
        const QStringList declaration{"IMP_TXT_DVNumar", "IMP_Combo_VamaIntrare", "Lbl_Txt_IntrariAntet_11",
                                      "IMP_Combo_CondLivrare", "Lbl_Txt_IntrariAntet_23"};
        const QStringList temporary{"TMP_TXT_SGNumar", "TMP_Check_Restituire_Totala", "Lbl_Txt_IntrariAntet_18",
                                    "Lbl_Txt_IntrariAntet_24"};
        const QStringList always{"IMP_TXT_AutoNr", "IMP_Combo_Fel_Intrare", "Lbl_Txt_IntrariAntet_12"};
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray e = test::TestServer::engineName(engine).toLatin1();
            QTest::newRow(e + " IM suspensive") << engine << "IM"
                                                << "IM5S" << always + declaration + temporary;
            QTest::newRow(e + " IM final") << engine << "IM"
                                           << "IM40" << always + declaration;
            QTest::newRow(e + " im is domestic") << engine << "im"
                                                 << "IM5S" << always;
            QTest::newRow(e + " RO") << engine << "RO"
                                     << "" << always;
        }
    }
    void headerLayouts()
    {
        TARVIX_ENGINE();
        QFETCH(QString, origin);
        QFETCH(QString, kind);
        QFETCH(QStringList, shown);
        EditorSession s(engine);
        addEntryKinds(s.session.common);
        QVERIFY(s.open(EditorMode::Modify, EntryFixture::entryKey()));
        const QStringList names{"IMP_TXT_AutoNr",          "IMP_Combo_Fel_Intrare",
                                "Lbl_Txt_IntrariAntet_12", "IMP_TXT_DVNumar",
                                "IMP_Combo_VamaIntrare",   "Lbl_Txt_IntrariAntet_11",
                                "IMP_Combo_CondLivrare",   "Lbl_Txt_IntrariAntet_23",
                                "TMP_TXT_SGNumar",         "TMP_Check_Restituire_Totala",
                                "Lbl_Txt_IntrariAntet_18", "Lbl_Txt_IntrariAntet_24"};
        // The editor's own design: the customs office and the temporary regime hidden.
        QCOMPARE(shownControls(s, names),
                 QStringList({"IMP_TXT_AutoNr", "IMP_Combo_Fel_Intrare", "Lbl_Txt_IntrariAntet_12", "IMP_TXT_DVNumar",
                              "IMP_Combo_CondLivrare", "Lbl_Txt_IntrariAntet_23"}));
        if (!kind.isEmpty())
            QVERIFY(s.choose(QStringLiteral("IMP_Combo_Fel_Intrare"), kind));
        s.window->headerPanel()->applyOriginLayout(origin);
        QStringList expected;
        for (const QString& name : names)
            if (shown.contains(name))
                expected << name;
        QCOMPARE(shownControls(s, names), expected);

        s.window->headerPanel()->applySuspensiveLayout(-1);
        QVERIFY(!s.window->findChild<QWidget*>(QStringLiteral("TMP_TXT_SGNumar"))->isHidden());
        QVERIFY(ticked(s, QStringLiteral("GEN_Check_LivrareGratuita")));
        QVERIFY(!ticked(s, QStringLiteral("GEN_CheckProprietate")));
        s.window->headerPanel()->applySuspensiveLayout(0);
        QVERIFY(s.window->findChild<QWidget*>(QStringLiteral("Lbl_Txt_IntrariAntet_24"))->isHidden());
        QVERIFY(ticked(s, QStringLiteral("GEN_CheckProprietate")));
    }

    // A header the database refuses (the key of another entry) is reported as "Eroare : " with
    // the number and the description, and keeps what the user typed.
    void refusedHeader_data() { test::addEngineRows(); }
    void refusedHeader()
    {
        TARVIX_ENGINE();
        EditorSession s(engine);
        QVERIFY(s.open(EditorMode::Add));
        const db::EntryKey taken = EntryFixture::entryKey();
        s.box(QStringLiteral("GEN_TXT_DocumentNumar"))->setText(taken.Document_Numar);
        s.box(QStringLiteral("GEN_TXT_DocumentData"))->setText(taken.Document_Data.toString(Qt::ISODate));
        QVERIFY(s.choose(QStringLiteral("GEN_Combo_CodMagazie"), taken.Cod_Magazie));
        QVERIFY(s.choose(QStringLiteral("GEN_Combo_CodIntrare"), taken.Cod_Intrare));
        MessageBox::clearLog();
        test::click(s.window, QStringLiteral("CmdUpdate"));
        QCOMPARE(test::shownTexts().size(), 1);
        QVERIFY2(test::shownTexts().first().startsWith(QStringLiteral("Eroare : ")),
                 qPrintable(test::shownTexts().first()));
        QVERIFY(test::shownTexts().first().contains(QStringLiteral("\r\n")));
        QCOMPARE(s.session.headerCount(), 1);
        QCOMPARE(s.shownText(QStringLiteral("GEN_TXT_DocumentNumar")), taken.Document_Numar);
    }

    // "Refresh": on No the header shows its row again; on Yes the entry is read under the key
    // the header shows, an unknown key leaving an empty editor. The lines grid's layout is kept
    // from one opening to the next.
    void refreshAndLayout_data() { test::addEngineRows(); }
    void refreshAndLayout()
    {
        TARVIX_ENGINE();
        EditorSession s(engine);
        QVERIFY(s.open(EditorMode::Modify, EntryFixture::entryKey()));
        QVERIFY(!s.grid->isFieldHidden(L::Denumire));
        s.grid->setFieldHidden(L::Denumire, true);
        s.close();
        QVERIFY(QFile::exists(ui::GridLayoutFile::path(QStringLiteral("Frm_INTRARI"), QStringLiteral("GridContinut"))));
        QVERIFY(s.open(EditorMode::Modify, EntryFixture::entryKey()));
        QVERIFY(s.grid->isFieldHidden(L::Denumire));

        QLineEdit* number = s.box(QStringLiteral("GEN_TXT_DocumentNumar"));
        number->setText(QStringLiteral("IMP-404"));
        MessageBox::installScript({MessageBox::ScriptedAnswer{Answer::No, QString()}});
        test::click(s.window, QStringLiteral("CmdRefresh"));
        QCOMPARE(number->text(), QStringLiteral("IMP-1"));
        QCOMPARE(s.grid->recordCount(), 3);
        QCOMPARE(s.grid->footerText(L::ValoareValuta), QLocale().toString(1350.0, 'f', 4));

        number->setText(QStringLiteral("IMP-404"));
        MessageBox::installScript({MessageBox::ScriptedAnswer{Answer::Yes, QString()}});
        test::click(s.window, QStringLiteral("CmdRefresh"));
        QCOMPARE(number->text(), QString());
        QCOMPARE(s.grid->recordCount(), 0);
        QCOMPARE(MessageBox::log().last().text,
                 QStringLiteral("Doar daca ati modificat:Numar, Data, Magazia, Fel Marfa, SG Numar\r\nContinuati ?"));
    }

    // Moving onto a line: the message line names the column and the value (the lookup columns
    // keep the last lookup's text), and the exemption number opens only on an exempted line
    // (any non-zero flag) of an entry that is not opened to view.
    void currentLine_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("exempted");
        QTest::addColumn<bool>("open");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray e = test::TestServer::engineName(engine).toLatin1();
            QTest::newRow(e + " exempted -1") << engine << int(EditorMode::Modify) << -1 << true;
            QTest::newRow(e + " exempted 1") << engine << int(EditorMode::Modify) << 1 << true;
            QTest::newRow(e + " not exempted") << engine << int(EditorMode::Modify) << 0 << false;
            QTest::newRow(e + " view") << engine << int(EditorMode::View) << -1 << false;
        }
    }
    void currentLine()
    {
        QFETCH(Engine, engine);
        QFETCH(int, mode);
        QFETCH(int, exempted);
        QFETCH(bool, open);
        TARVIX_REQUIRE_ENGINE(engine);
        EditorSession s(engine);
        s.session.firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Scutire = ? WHERE Document_Pozitia = 2"),
                            {exempted});
        QVERIFY(s.open(EditorMode(mode), EntryFixture::entryKey()));
        auto* message = s.window->findChild<QLabel*>(QStringLiteral("Lbl_Mesaj"));
        s.grid->setCurrentCell(0, L::CodMaPf);
        s.grid->setCurrentCell(1, L::CantitateSupl);
        QCOMPARE(message->text(), QStringLiteral("Cantitate : ") + s.grid->cellText(1, L::CantitateSupl));
        QCOMPARE(s.grid->column(L::ScutireNumar).locked, !open);
        s.grid->setCurrentCell(1, L::CodMaPf);
        QCOMPARE(message->text(), QStringLiteral("Cantitate : ") + s.grid->cellText(1, L::CantitateSupl));
    }

    // The printout hides the exemption and excise columns and narrows the article and unit, and
    // they stay so on screen until "Retine Modificari" sets the lines grid up again.
    void printedColumns_data() { test::addEngineRows(); }
    void printedColumns()
    {
        TARVIX_ENGINE();
        EditorSession s(engine);
        QVERIFY(s.open(EditorMode::Modify, EntryFixture::entryKey()));
        const QList<int> printedHidden{L::Scutire, L::ScutireNumar, L::ScutireData, L::ProcAltele, L::ValoareAccize};
        QVERIFY(!s.grid->isFieldHidden(L::ProcAltele));
        QString previewCaption;
        QVERIFY(test::inPrintPreview([&] { test::click(s.window, QStringLiteral("CmdPrint")); },
                                     [&](QPrintPreviewDialog& preview) { previewCaption = preview.windowTitle(); }));
        QVERIFY(previewCaption.contains(QStringLiteral("REPORT - INTRARI MARFURI")));
        for (int column : printedHidden)
            QVERIFY(s.grid->isFieldHidden(column));
        QCOMPARE(s.grid->columnWidthTwips(L::CodMaPf), 1500);
        QCOMPARE(s.grid->columnWidthTwips(L::UmSupl), 600);
        test::click(s.window, QStringLiteral("CmdUpdate"));
        QVERIFY(!s.grid->isFieldHidden(L::ProcAltele) && !s.grid->isFieldHidden(L::ValoareAccize));
        QCOMPARE(s.grid->columnWidthTwips(L::CodMaPf), 1800);
    }

    // A recalculation that fails when the editor closes is reported, and the window closes.
    void failingRecalculation_data() { test::addEngineRows(); }
    void failingRecalculation()
    {
        TARVIX_ENGINE();
        EditorSession s(engine);
        AppState::instance().LeiRoundingDecimals = 9; // more decimals than amounts may have
        QVERIFY(s.open(EditorMode::Modify, EntryFixture::entryKey()));
        MessageBox::clearLog();
        s.close();
        QVERIFY(!s.window);
        QCOMPARE(test::shownTexts().size(), 1);
        QVERIFY(
            test::shownTexts().first().startsWith(QStringLiteral("Valorile intrarii nu au putut fi recalculate: ")));
    }
};

QTEST_MAIN(TestEntryHeader)
#include "tst_entryheader.moc"
