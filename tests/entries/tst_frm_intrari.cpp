#include "EntryEditorSession.h"

#include "support/CellTyping.h"
#include "support/Click.h"
#include "support/EntryFixture.h"
#include "support/ShownTexts.h"

#include "entries/EntryWindows.h"
#include "entries/Frm_INTRARI.h"
#include "entries/logic/EntryColumns.h"
#include "entries/logic/EntryEditorRequest.h"
#include "lookup/LookupWindows.h"
#include "widgets/DataGrid.h"
#include "widgets/GridDropDown.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"
#include "entries/Frm_Redistribuire.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace tarvix;
using tarvix::db::Engine;
using tarvix::entries::EntryEditorRequest;
using tarvix::test::EntryFixture;
using tarvix::ui::DataGrid;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;
using L = tarvix::entries::EntryLine::Column;
using tarvix::test::EditorSession;
using tarvix::test::focusGrid;
using tarvix::test::kEntryDate;

class TestFrmIntrari : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerEntryWindows(WindowRegistry::instance());
        lookup::registerLookupWindows(WindowRegistry::instance());
    }

    // A new entry from an empty header to three lines: the header is stored when the grid is
    // entered, each line's country, article and tariff code are checked, an 8-character code
    // is completed with "000", a unit the article lacks is refused, a zero quantity and a text
    // in the quantity are refused; the lines are stored with their base and remaining
    // quantities; closing recalculates the entry.
    void newEntryWithThreeLines_data() { test::addEngineRows(); }
    void newEntryWithThreeLines()
    {
        TARVIX_ENGINE();
        EditorSession s(engine);
        QVERIFY(s.open(EditorMode::Add));
        QCOMPARE(s.window->windowTitle(), QStringLiteral("INTRARI MARFURI / MATERII PRIME / PRODUSE FINITE"));
        QCOMPARE(s.grid->recordCount(), 0);

        s.box(QStringLiteral("GEN_TXT_DocumentNumar"))->setText(QStringLiteral("100"));
        s.box(QStringLiteral("GEN_TXT_DocumentData"))->setText(kEntryDate.toString(Qt::ISODate));
        QVERIFY(s.choose(QStringLiteral("GEN_Combo_CodMagazie"), QStringLiteral("m1")));
        QVERIFY(s.choose(QStringLiteral("GEN_Combo_CodIntrare"), QStringLiteral("MA")));
        QVERIFY(s.choose(QStringLiteral("GEN_Combo_Moneda"), QStringLiteral("EUR")));
        s.box(QStringLiteral("GEN_TXT_Curs"))->setText(EditorSession::typed(QStringLiteral("0")));
        MessageBox::clearLog();
        QVERIFY(!s.window->saveHeader());
        QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("Cursul de schimb trebuie sa fie mai mare decat 0")});
        s.box(QStringLiteral("GEN_TXT_Curs"))->setText(EditorSession::typed(QStringLiteral("4.9750")));
        focusGrid(s.grid);
        QCOMPARE(s.session.firm.scalar(QStringLiteral("SELECT Cod_Magazie FROM Magazie_Antet WHERE Document_Numar = "
                                                      "'100'")),
                 QVariant(QStringLiteral("M1")));

        MessageBox::clearLog();
        // Line 1: MP1 brings its name, unit, tariff code, unit weight and price; 8 units of BAX.
        QVERIFY(test::enterIntoCell(*s.grid, 0, L::DocumentPozitia, QStringLiteral("1")));
        QVERIFY(test::enterIntoCell(*s.grid, 0, L::CodMaPf, QStringLiteral("mp1")));
        QCOMPARE(
            s.window->findChild<QLabel*>(QStringLiteral("Lbl_Mesaj"))->text(),
            QStringLiteral(
                "VALOARE GASITA: 85171200000  -  Telefoane pentru retele celulare sau pentru alte retele fara fir"));
        QCOMPARE(s.grid->cellValue(0, L::Denumire).toString(), QStringLiteral("Tesatura"));
        QCOMPARE(s.grid->cellValue(0, L::CodVamal).toString(), QStringLiteral("85171200000"));
        QCOMPARE(s.grid->cellValue(0, L::UmSupl).toString(), QStringLiteral("BUC"));
        // The country typed over the article's.
        QCOMPARE(s.grid->cellValue(0, L::TaraOrigine).toString(), QStringLiteral("IT"));
        QVERIFY(test::enterIntoCell(*s.grid, 0, L::TaraOrigine, QStringLiteral("de")));
        QCOMPARE(s.grid->cellValue(0, L::TaraOrigine).toString(), QStringLiteral("DE"));
        QVERIFY(!test::enterIntoCell(*s.grid, 0, L::UmSupl, QStringLiteral("KG")));
        QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("Selectati o valoare din lista")});
        QVERIFY(test::enterIntoCell(*s.grid, 0, L::UmSupl, QStringLiteral("bax")));
        MessageBox::clearLog();
        QVERIFY(!test::enterIntoCell(*s.grid, 0, L::CantitateSupl, QStringLiteral("0")));
        QVERIFY(!test::enterIntoCell(*s.grid, 0, L::CantitateSupl, QStringLiteral("-2")));
        QVERIFY(!test::enterIntoCell(*s.grid, 0, L::CantitateSupl, QStringLiteral("doi")));
        QCOMPARE(test::shownTexts().mid(0, 2),
                 (QStringList{QStringLiteral("Cantitatea trebuie sa fie mai mare decat 0"),
                              QStringLiteral("Cantitatea trebuie sa fie mai mare decat 0")}));
        QCOMPARE(test::shownTexts().size(), 3);
        QVERIFY(test::enterIntoCell(*s.grid, 0, L::CantitateSupl, EditorSession::typed(QStringLiteral("8"))));
        QVERIFY2(s.grid->commitEdits(), qPrintable(test::shownTexts().join('|')));

        // Line 2: an 8-character tariff code typed over the article's goes with "000".
        QVERIFY(test::enterIntoCell(*s.grid, 1, L::DocumentPozitia, QStringLiteral("2")));
        QVERIFY(test::enterIntoCell(*s.grid, 1, L::CodMaPf, QStringLiteral("MP2")));
        QVERIFY(test::enterIntoCell(*s.grid, 1, L::CodVamal, QStringLiteral("02011000")));
        QCOMPARE(s.grid->cellValue(1, L::CodVamal).toString(), QStringLiteral("02011000000"));
        QVERIFY(test::enterIntoCell(*s.grid, 1, L::CantitateSupl, EditorSession::typed(QStringLiteral("2.5"))));
        QVERIFY(test::enterIntoCell(*s.grid, 1, L::Denumire, QStringLiteral("Ata alba")));
        QVERIFY2(s.grid->commitEdits(), qPrintable(test::shownTexts().join('|')));

        // Line 3: a name left empty refuses the line until it is typed.
        QVERIFY(test::enterIntoCell(*s.grid, 2, L::DocumentPozitia, QStringLiteral("3")));
        QVERIFY(test::enterIntoCell(*s.grid, 2, L::CodMaPf, QStringLiteral("MP1")));
        QVERIFY(test::enterIntoCell(*s.grid, 2, L::CantitateSupl, QStringLiteral("3")));
        QVERIFY(test::enterIntoCell(*s.grid, 2, L::Denumire, QString()));
        MessageBox::clearLog();
        QVERIFY(!s.grid->commitEdits());
        QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("Denumire  -  Obligatoriu de completat !")});
        QVERIFY(test::enterIntoCell(*s.grid, 2, L::Denumire, QStringLiteral("Tesatura fina")));
        QVERIFY2(s.grid->commitEdits(), qPrintable(test::shownTexts().join('|')));

        // Quantity, unit, ratio, base and remaining quantity, net, value, country, tariff code.
        const QString fields = QStringLiteral("Cantitate_Supl, UM_Supl, Raport, Cantitate, Cantitate_ramasa, Net, "
                                              "Valoare_Valuta, Tara_Origine, Cod_Vamal, Art_DV");
        QCOMPARE(s.stored(1, fields), QStringLiteral("8 BAX 12 96 96 2 12 DE 85171200000 1"));
        QCOMPARE(s.stored(2, fields), QStringLiteral("2.5 M 1 2.5 2.5 0 5 RO 02011000000 2"));
        QCOMPARE(s.stored(3, fields), QStringLiteral("3 BUC 1 3 3 0.75 4.5 IT 85171200000 3"));
        QCOMPARE(s.window->findChild<DataGrid*>(QStringLiteral("GridContinut"))->footerText(L::ValoareValuta),
                 s.grid->footerText(L::ValoareValuta));

        // Closing recalculates the stored entry: value = quantity x unit price, lei at 4.975.
        s.close();
        QVERIFY(!s.window);
        const db::EntryKey key = s.key();
        QCOMPARE(s.session.column(QStringLiteral("Valoare_Lei"), key), (QStringList{"59.7", "24.88", "22.39"}));

        // Opened again to view: nothing can be written, and closing recalculates nothing.
        QVERIFY(s.open(EditorMode::View, key));
        QCOMPARE(s.window->windowTitle(),
                 QStringLiteral("INTRARI MARFURI / MATERII PRIME / PRODUSE FINITE - DOAR VIZUALIZARE"));
        QCOMPARE(s.grid->recordCount(), 3);
        QVERIFY(!s.grid->allowUpdate() && !s.grid->allowAddNew() && !s.grid->allowDelete());
        QCOMPARE(s.box(QStringLiteral("GEN_TXT_Curs"))->text(), EditorSession::typed(QStringLiteral("4.975")));
        s.box(QStringLiteral("GEN_TXT_DocumentNumar"))->setText(QStringLiteral("101"));
        MessageBox::clearLog();
        test::click(s.window, QStringLiteral("CmdUpdate"));
        test::click(s.window, QStringLiteral("CmdRefresh"));
        QCOMPARE(test::shownTexts(),
                 (QStringList{QStringLiteral("Doar Vizualizare"), QStringLiteral("Doar Vizualizare")}));
        QCOMPARE(s.session.headerCount(key), 1);
        s.session.firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Valoare_Lei = 1"));
        s.close();
        QCOMPARE(s.session.column(QStringLiteral("Valoare_Lei"), key), (QStringList{"1", "1", "1"}));
    }

    // An article that brings its tariff code brings the code's rates too, from the tariff at the
    // entry's date, as the take-over does; an article without a code leaves the rates empty.
    void articleBringsItsTariffRates_data() { test::addEngineRows(); }
    void articleBringsItsTariffRates()
    {
        TARVIX_ENGINE();
        EditorSession s(engine);
        QVERIFY(s.open(EditorMode::Modify, EntryFixture::entryKey()));
        focusGrid(s.grid);
        const int row = s.grid->recordCount();
        QVERIFY(test::enterIntoCell(*s.grid, row, L::DocumentPozitia, QStringLiteral("4")));
        QVERIFY(test::enterIntoCell(*s.grid, row, L::CodMaPf, QStringLiteral("MP1")));
        const auto rates = [&](int r) {
            QStringList out;
            for (int column : {int(L::ProcTaxe), int(L::ProcComision), int(L::ProcTva), int(L::ProcAltele)})
                out << test::shortNumber(s.grid->cellValue(r, column));
            return out.join(QLatin1Char(' '));
        };
        // The sample tariff's rates of 85171200000: no duty or commission, VAT 24, no excise.
        QCOMPARE(rates(row), QStringLiteral("0 0 24 0"));
        QVERIFY(test::enterIntoCell(*s.grid, row, L::CantitateSupl, QStringLiteral("2")));
        QVERIFY2(s.grid->commitEdits(), qPrintable(test::shownTexts().join('|')));
        QVERIFY(test::enterIntoCell(*s.grid, row + 1, L::DocumentPozitia, QStringLiteral("5")));
        QVERIFY(test::enterIntoCell(*s.grid, row + 1, L::CodMaPf, QStringLiteral("MP2")));
        QCOMPARE(rates(row + 1), QStringLiteral("- - - -"));
    }

    // The additional code column offers the codes the entry's customs regime admits, by code;
    // an entry without a regime offers those of 4200.
    void additionalCodesOfTheRegime_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QStringList>("codes");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray name = test::TestServer::engineName(e).toLatin1();
            QTest::addRow("%s/5100", name.data()) << e << "5100" << QStringList{"A01", "B07"};
            QTest::addRow("%s/4000", name.data()) << e << "4000" << QStringList{"074"};
            QTest::addRow("%s/no regime is 4200", name.data()) << e << "" << QStringList{"C11"};
        }
    }
    void additionalCodesOfTheRegime()
    {
        TARVIX_ENGINE();
        QFETCH(QString, regime);
        QFETCH(QStringList, codes);
        EditorSession s(engine);
        const db::Database& common = s.session.common;
        // 074 is one of the installation's own codes.
        for (const char* code : {"A01", "B07", "C11"})
            common.exec(QStringLiteral("INSERT INTO ASY_Aditional (Aditional_COD, Aditional_DESC) VALUES (?, ?)"),
                        {QString::fromLatin1(code), QStringLiteral("Cod ") + QString::fromLatin1(code)});
        for (const char* pair : {"B07,5100", "A01,5100", "074,4000", "C11,4200"}) {
            const QStringList values = QString::fromLatin1(pair).split(u',');
            common.exec(QStringLiteral("INSERT INTO ASY_Regim_Aditional (Aditional_COD, Regim_COD) VALUES (?, ?)"),
                        {values.at(0), values.at(1)});
        }
        if (!regime.isEmpty())
            s.session.retypeHeader(EntryFixture::entryKey(), QStringLiteral("Regim"), regime);
        QVERIFY(s.open(EditorMode::Modify, EntryFixture::entryKey()));
        QCOMPARE(s.shownText(QStringLiteral("IMP_TXT_Regim")), regime);
        const std::shared_ptr<ui::GridDropDown> list = s.grid->column(L::AsyAditional).dropDown;
        QVERIFY(list);
        QStringList offered;
        for (int row = 0; row < list->rowCount(); ++row)
            offered << list->code(row).toString();
        QCOMPARE(offered, codes);
    }

    // "Reds. Net" opens the redistribution modally on the entry as saved, not on a key typed
    // and not saved; for an entry opened to view the redistribution refuses.
    void redistributionOfTheSavedEntry_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("mode");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray e = test::TestServer::engineName(engine).toLatin1();
            QTest::newRow(e + " modify") << engine << int(EditorMode::Modify);
            QTest::newRow(e + " view") << engine << int(EditorMode::View);
        }
    }
    void redistributionOfTheSavedEntry()
    {
        QFETCH(Engine, engine);
        QFETCH(int, mode);
        TARVIX_REQUIRE_ENGINE(engine);
        EditorSession s(engine);
        QVERIFY(s.open(EditorMode(mode), EntryFixture::entryKey()));
        s.box(QStringLiteral("GEN_TXT_DocumentNumar"))->setText(QStringLiteral("IMP-77"));
        bool shown = false;
        db::EntryKey handed;
        // Acts in the window once it shows modally.
        QTimer watch;
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, this, [&] {
            auto* window =
                qobject_cast<Frm_Redistribuire*>(WindowRegistry::instance().find(QStringLiteral("Frm_Redistribuire")));
            if (!window || !window->isVisible())
                return;
            watch.stop();
            shown = true;
            handed = window->entry();
            window->reject();
        });
        watch.start();
        MessageBox::clearLog();
        test::click(s.window, QStringLiteral("Cmd_Redistribuie_Net"));
        watch.stop();
        QVERIFY2(shown == (EditorMode(mode) == EditorMode::Modify),
                 qPrintable(test::shownTexts().join(QLatin1Char('|'))));
        if (shown)
            QCOMPARE(handed, EntryFixture::entryKey());
        else
            QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("Doar Vizualizare")});
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Redistribuire")));
    }

    // An entry opened while the editor is open closes the one it shows first, under the mode
    // that one was opened with: the viewed entry is not recalculated, the modified one is.
    void anotherEntryInTheOpenEditor_data() { test::addEngineRows(); }
    void anotherEntryInTheOpenEditor()
    {
        TARVIX_ENGINE();
        EditorSession s(engine);
        s.session.firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Valoare_Lei = NULL"));
        QVERIFY(s.open(EditorMode::View, EntryFixture::entryKey()));
        QPointer<Frm_INTRARI> first = s.window;
        QVERIFY(s.open(EditorMode::Modify, EntryFixture::entryKey()));
        QCOMPARE(s.window, first);
        QCOMPARE(s.window->windowTitle(), QStringLiteral("INTRARI MARFURI / MATERII PRIME / PRODUSE FINITE"));
        QVERIFY(s.grid->allowUpdate());
        QCOMPARE(s.session.column(QStringLiteral("Valoare_Lei")), (QStringList{"-", "-", "-"}));
        QVERIFY(s.open(EditorMode::View, EntryFixture::entryKey()));
        QVERIFY(s.window->windowTitle().endsWith(QStringLiteral(" - DOAR VIZUALIZARE")));
        QCOMPARE(s.session.column(QStringLiteral("Valoare_Lei")), (QStringList{"4973.5", "1243.38", "497.35"}));
    }

    // The closing recalculation follows the mode the editor was opened with and the entry as
    // stored; an entry opened to view, or a validated one (any non-zero flag), keeps its values,
    // and a validated entry opens to view only.
    void closingRecalculation_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("validated");
        QTest::addColumn<bool>("recalculated");
        QTest::addColumn<bool>("viewOnly");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray e = test::TestServer::engineName(engine).toLatin1();
            QTest::newRow(e + " modify") << engine << int(EditorMode::Modify) << 0 << true << false;
            QTest::newRow(e + " view") << engine << int(EditorMode::View) << 0 << false << true;
            QTest::newRow(e + " modify validated 1") << engine << int(EditorMode::Modify) << 1 << false << true;
            QTest::newRow(e + " modify validated -1") << engine << int(EditorMode::Modify) << -1 << false << true;
        }
    }
    void closingRecalculation()
    {
        QFETCH(Engine, engine);
        QFETCH(int, mode);
        QFETCH(int, validated);
        QFETCH(bool, recalculated);
        QFETCH(bool, viewOnly);
        TARVIX_REQUIRE_ENGINE(engine);
        EditorSession s(engine);
        s.session.firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Valoare_Lei = NULL"));
        s.session.setValidated(validated);
        QVERIFY(s.open(EditorMode(mode), EntryFixture::entryKey()));
        QCOMPARE(s.window->windowTitle().endsWith(QStringLiteral(" - DOAR VIZUALIZARE")), viewOnly);
        QCOMPARE(s.grid->allowUpdate(), !viewOnly);
        // What the header and the lines show unsaved plays no part, and is not written.
        s.box(QStringLiteral("GEN_TXT_Curs"))->setText(QStringLiteral("9"));
        test::enterIntoCell(*s.grid, 0, L::Denumire, QStringLiteral("Otel nou"));
        MessageBox::clearLog();
        s.close();
        QCOMPARE(test::shownTexts(), QStringList());
        const QStringList expected =
            recalculated ? QStringList{"4973.5", "1243.38", "497.35"} : QStringList{"-", "-", "-"};
        QCOMPARE(s.session.column(QStringLiteral("Valoare_Lei")), expected);
        QCOMPARE(s.session.column(QStringLiteral("Denumire")), (QStringList{"Otel laminat", "Surub M8", "Cablu"}));
    }
};

QTEST_MAIN(TestFrmIntrari)
#include "tst_frm_intrari.moc"
