/*
 * Drives the take-over window as a user would: types into its boxes, picks codes and clicks its
 * buttons, then checks what it shows, what it remembers in its file and what reaches the database.
 * Desk holds the common setup, from the fixture and the operation kinds to a buffer read from a
 * small supplier file, and opens the window on that buffer. A remembered file must be on disk
 * before open(), since opening reads it. The layout, remembered-header and take-over tests run on
 * both engines; the refusal and Enter tests use SQLite alone.
 */
#include "ReaderFixtures.h"

#include "support/BoxTyping.h"
#include "support/Click.h"
#include "support/EntryFixture.h"
#include "support/OperationKindFixture.h"
#include "support/ShownTexts.h"

#include "core/AppPaths.h"
#include "takeover/Frm_INTRARI_Tampon.h"
#include "takeover/RememberedControls.h"
#include "takeover/TakeoverRegistration.h"
#include "takeover/logic/RememberedValues.h"
#include "takeover/logic/SourceReader.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QCheckBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::takeover;
using tarvix::test::EntryFixture;

// Named, not anonymous: the folder's tests are compiled together.
namespace entrywindow {

const QString kWindow = QStringLiteral("Frm_INTRARI_Tampon");
constexpr db::Engine kEngines[] = {db::Engine::Sqlite, db::Engine::Postgres};

// Two invoice lines of another system: a known article and a new one, both pallets.
ImportModel invoiceModel()
{
    // The numbers are field positions in the lines Desk writes: in MAT-2;Surub;44152020000;10
    // field 1 is Cod_MA_PF and field 4, the only one read as NUMBER, is Cantitate 10. The columns
    // here and the fields there must change together.
    return test::delimitedModel(QStringLiteral(";"), QStringLiteral("RO"), false,
                                {test::modelColumn(1, QStringLiteral("Cod_MA_PF")),
                                 test::modelColumn(2, QStringLiteral("Denumire")),
                                 test::modelColumn(3, QStringLiteral("Cod_Vamal")),
                                 test::modelColumn(4, QStringLiteral("Cantitate"), QStringLiteral("NUMBER"))});
}

// The firm of the entry fixture with the kinds the window offers: two customs kinds (one under a
// suspensive regime) and a domestic one, and the buffer read from the supplier's file.
struct Desk {
    explicit Desk(db::Engine engine) : f(engine)
    {
        registerTakeover(ui::WindowRegistry::instance());
        // Paired with removeScript() in the destructor, so a test left early by a failed QVERIFY
        // still takes the script away.
        ui::MessageBox::installScript();
        test::addOperationKind(f.common, QStringLiteral("K-IM4"), QStringLiteral("Import definitiv"),
                               QStringLiteral("IM4"), QStringLiteral("4000"), false);
        test::addOperationKind(f.common, QStringLiteral("K-IM5"), QStringLiteral("Perfectionare activa"),
                               QStringLiteral("IM5"), QStringLiteral("5100"), true);
        // Has the same operation and regime as K-IM4; the false at the end sets it apart, and the
        // layout rows expect it to be listed for origin RO only.
        test::addOperationKind(f.common, QStringLiteral("K-RO"), QStringLiteral("Achizitie interna"),
                               QStringLiteral("IM4"), QStringLiteral("4000"), false, {}, false);
        const QString path = dir.filePath(QStringLiteral("Factura.csv"));
        test::writeBytes(path, "MAT-2;Surub;44152020000;10\nNOU-1;Articol nou;44152020000;2\n");
        // Kept for the life of the Desk, because open() hands the window a plain pointer to it.
        // takesOver opens two windows in turn on the same buffer.
        buffer = readSource(invoiceModel(), path, QString(), ReaderSettings());
    }
    ~Desk() { ui::MessageBox::removeScript(); }

    Frm_INTRARI_Tampon* open()
    {
        // qobject_cast gives null when the registry returns no window or one of another class, so
        // the tests wrap open() in QVERIFY before they use the window.
        window = qobject_cast<Frm_INTRARI_Tampon*>(
            ui::WindowRegistry::instance().open(EntryTakeOverRequest{invoiceModel(), buffer.get()}));
        return window;
    }
    void close()
    {
        window->close();
        // A deferred delete waits for an event loop, and a test function does not return to one
        // between its steps. Sending it by hand destroys the closed window now, so that the next
        // open() does not meet the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class W = QWidget>
    W* control(const QString& name) const
    {
        // Searches the children at every depth and gives null when the name is absent or the
        // control is not a W. With the default QWidget any control matches, which is enough for
        // visibility and geometry.
        return window->findChild<W*>(name);
    }
    QLineEdit* box(const QString& name) const { return control<QLineEdit>(name); }
    ui::LookupCombo* combo(const QString& name) const { return control<ui::LookupCombo>(name); }
    // Goes through controlValue, so a check box reads as 0 or 1 and compares as text like the
    // other controls.
    QString value(const QString& name) const { return controlValue(control(name)); }
    // Chooses a code and leaves the box, which runs the box's check.
    bool choose(const QString& name, const QString& code) const
    {
        if (!test::chooseInBox(combo(name), code))
            return false;
        // The event is made by hand, so the focus need not really move and the window need not be
        // active. sendEvent delivers at once: the box's check has run when choose() returns.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(combo(name), &out);
        return true;
    }

    // A whole header of an import under the kind K-IM4, with its defaults.
    void typeHeader(const QString& number) const
    {
        test::typeIntoBox(box(QStringLiteral("GEN_TXT_DocumentNumar")), number);
        // The number, this date, M1 and MA form the EntryKey by which the tests look the entry up,
        // so a change here has to be made there too.
        test::typeIntoBox(box(QStringLiteral("GEN_TXT_DocumentData")), QStringLiteral("15.03.2024"));
        // QVERIFY contains a bare return, so this helper must stay void. A failed pick ends the
        // helper and marks the test as failed.
        QVERIFY(choose(QStringLiteral("GEN_Combo_CodMagazie"), QStringLiteral("M1")));
        QVERIFY(choose(QStringLiteral("GEN_Combo_CodIntrare"), QStringLiteral("MA")));
        // Comes before the kind, because leaving the origin refills the list from which K-IM4 is
        // picked further down.
        QVERIFY(choose(QStringLiteral("GEN_Combo_Provenienta"), QStringLiteral("IM")));
        QVERIFY(choose(QStringLiteral("GEN_Combo_Furnizor"), QStringLiteral("F1")));
        QVERIFY(choose(QStringLiteral("GEN_Combo_Moneda"), QStringLiteral("EUR")));
        test::typeIntoBox(box(QStringLiteral("GEN_TXT_Curs")), test::typedNumber(QStringLiteral("4.9735")));
        QVERIFY(choose(QStringLiteral("IMP_Combo_Fel_Intrare"), QStringLiteral("K-IM4")));
        test::typeIntoBox(box(QStringLiteral("IMP_TXT_DVData")), QStringLiteral("15.03.2024"));
        test::typeIntoBox(box(QStringLiteral("IMP_TXT_DocTransport")), QStringLiteral("CMR 1"));
        QVERIFY(choose(QStringLiteral("IMP_Combo_CondLivrare"), QStringLiteral("EXW")));
        test::typeIntoBox(box(QStringLiteral("IMP_TXT_CondLivrareLoc")), QStringLiteral("Berlin"));
        QVERIFY(choose(QStringLiteral("DEF_Combo_Preferinte"), QStringLiteral("100")));
        QVERIFY(choose(QStringLiteral("DEF_Combo_TaraOrigine"), QStringLiteral("DE")));
        test::typeIntoBox(box(QStringLiteral("DEF_CodVamal")), QStringLiteral("44152020000"));
        // The supplier file has no unit column; takesOver expects this BUC on both written lines.
        test::typeIntoBox(box(QStringLiteral("DEF_UM")), QStringLiteral("BUC"));
    }

    // The remembered file's lines as "name=value".
    static QStringList remembered()
    {
        // Has the same name=value form as shownValues(), so the two lists compare directly, order
        // included.
        QStringList lines;
        for (const RememberedValue& v : readRememberedValues(kWindow, CodePage::windows1250()))
            lines << v.name + QLatin1Char('=') + v.value;
        return lines;
    }
    QStringList shownValues() const
    {
        // Reads the live controls in the order headerControls() gives them. takesOver compares the
        // counts to make sure that none is left out.
        QStringList lines;
        for (const RememberedValue& v : collectRememberedValues(window->headerControls()))
            lines << v.name + QLatin1Char('=') + v.value;
        return lines;
    }

    // Members are destroyed from the bottom up: the buffer goes before the folder that holds its
    // file, and the fixture goes last.
    EntryFixture f;
    QTemporaryDir dir;
    BufferRecordset buffer;
    // Does not own the window. It turns null once the window is deleted, which restoresRemembered
    // checks after CmdRenunta.
    QPointer<Frm_INTRARI_Tampon> window;
};

// The controls whose visibility the layout rules decide, with their captions.
const QStringList kLaidOut = {
    "IMP_Combo_Fel_Intrare",
    "IMP_TXT_FelOP",
    "IMP_TXT_Regim",
    "IMP_Check_Deblocari",
    "IMP_TXT_DocTransport",
    "IMP_TXT_AutoNr",
    "IMP_Combo_VamaIntrare",
    "IMP_TXT_DVNumar",
    "IMP_TXT_DVData",
    "IMP_TXT_EUR1",
    "IMP_Combo_CondLivrare",
    "IMP_TXT_CondLivrareLoc",
    "TMP_TXT_Termen",
    "TMP_TXT_AutNumar",
    "TMP_TXT_AutData",
    "TMP_TXT_SGNumar",
    "TMP_TXT_SGData",
    "TMP_TXT_CFGarant",
    "TMP_Check_Restituire_Totala",
    "Lbl_Txt_IntrariAntet_11",
    "Lbl_Txt_IntrariAntet_12",
    "Lbl_Txt_IntrariAntet_13",
    "Lbl_Txt_IntrariAntet_14",
    "Lbl_Txt_IntrariAntet_15",
    "Lbl_Txt_IntrariAntet_16",
    "Lbl_Txt_IntrariAntet_17",
    "Lbl_Txt_IntrariAntet_18",
    "Lbl_Txt_IntrariAntet_19",
    "Lbl_Txt_IntrariAntet_20",
    "Lbl_Txt_IntrariAntet_21",
    "Lbl_Txt_IntrariAntet_22",
    "Lbl_Txt_IntrariAntet_23",
    "Lbl_Txt_IntrariAntet_24",
};
// Twenty names, none shared with kTemporaryShown; together the two lists are the 33 names of
// kLaidOut. A name added to either has to be added to kLaidOut as well, or layout() never looks at
// it.
const QStringList kImportShown = {
    "IMP_Combo_Fel_Intrare",   "IMP_TXT_FelOP",
    "IMP_TXT_Regim",           "IMP_Check_Deblocari",
    "IMP_TXT_DocTransport",    "IMP_TXT_AutoNr",
    "IMP_Combo_VamaIntrare",   "IMP_TXT_DVNumar",
    "IMP_TXT_DVData",          "IMP_TXT_EUR1",
    "IMP_Combo_CondLivrare",   "IMP_TXT_CondLivrareLoc",
    "Lbl_Txt_IntrariAntet_11", "Lbl_Txt_IntrariAntet_12",
    "Lbl_Txt_IntrariAntet_13", "Lbl_Txt_IntrariAntet_14",
    "Lbl_Txt_IntrariAntet_15", "Lbl_Txt_IntrariAntet_16",
    "Lbl_Txt_IntrariAntet_17", "Lbl_Txt_IntrariAntet_23",
};
const QStringList kTemporaryShown = {
    "TMP_TXT_Termen",
    "TMP_TXT_AutNumar",
    "TMP_TXT_AutData",
    "TMP_TXT_SGNumar",
    "TMP_TXT_SGData",
    "TMP_TXT_CFGarant",
    "TMP_Check_Restituire_Totala",
    "Lbl_Txt_IntrariAntet_18",
    "Lbl_Txt_IntrariAntet_19",
    "Lbl_Txt_IntrariAntet_20",
    "Lbl_Txt_IntrariAntet_21",
    "Lbl_Txt_IntrariAntet_22",
    "Lbl_Txt_IntrariAntet_24",
};
// Nine names, all of them also in kImportShown: a domestic origin hides controls of the import
// layout and brings no new ones.
const QStringList kDomesticShown = {
    "IMP_Combo_Fel_Intrare",   "IMP_TXT_FelOP",           "IMP_TXT_Regim",
    "IMP_Check_Deblocari",     "IMP_TXT_DocTransport",    "IMP_TXT_AutoNr",
    "Lbl_Txt_IntrariAntet_12", "Lbl_Txt_IntrariAntet_15", "Lbl_Txt_IntrariAntet_16",
};

QStringList sorted(QStringList list)
{
    // Sorts its own copy, so the constants stay as they are. layout() needs it because visible
    // names come in kLaidOut order and the expected ones group by group.
    list.sort();
    return list;
}

} // namespace entrywindow

using namespace entrywindow;

// Each test builds a new Desk for its row, so no window, buffer or typed header passes from one
// row to the next. Where the engine varies, the _data function crosses its cases with kEngines and
// puts the engine's name in front of the row name, which keeps the names unique.
class TestEntryTakeOverWindow : public QObject {
    Q_OBJECT

private slots:
    // The window opens in its design layout with the kinds of imports; leaving the origin lays
    // the groups out by origin and lists its kinds, leaving the kind copies its operation,
    // regime and flag and shows the temporary-regime group for a suspensive kind only.
    void layout_data()
    {
        QTest::addColumn<db::Engine>("engine");
        // Replayed through choose(), so each step also leaves its combo. The order counts: K-IM5
        // can be picked only while the origin lists it.
        QTest::addColumn<QStringList>("steps"); // combo=code, in order
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("kinds");
        // After K-IM5 this reads IM5|5100|1|1|0: Deblocari and free are ticked, property is not. A
        // later change of origin leaves these values alone, so the last case still expects them
        // although K-RO is then the only kind listed.
        QTest::addColumn<QString>("kindRow"); // operation, regime, Deblocari, free, property
        const QStringList importKinds{"K-IM4", "K-IM5"};
        const struct {
            const char* name;
            QStringList steps;
            QStringList shown;
            QStringList kinds;
            const char* kindRow;
        } cases[] = {
            {"opening", {}, kImportShown, importKinds, "||0|0|0"},
            {"domestic origin", {"GEN_Combo_Provenienta=RO"}, kDomesticShown, {"K-RO"}, "||0|0|0"},
            {"import, no kind yet",
             {"GEN_Combo_Provenienta=RO", "GEN_Combo_Provenienta=IM"},
             kImportShown,
             importKinds,
             "||0|0|0"},
            {"suspensive kind",
             {"GEN_Combo_Provenienta=IM", "IMP_Combo_Fel_Intrare=K-IM5"},
             kImportShown + kTemporaryShown,
             importKinds,
             "IM5|5100|1|1|0"},
            {"plain kind after it",
             {"GEN_Combo_Provenienta=IM", "IMP_Combo_Fel_Intrare=K-IM5", "IMP_Combo_Fel_Intrare=K-IM4"},
             kImportShown,
             importKinds,
             "IM4|4000|0|0|1"},
            {"domestic origin hides the suspensive group",
             {"GEN_Combo_Provenienta=IM", "IMP_Combo_Fel_Intrare=K-IM5", "GEN_Combo_Provenienta=RO"},
             kDomesticShown,
             {"K-RO"},
             "IM5|5100|1|1|0"},
        };
        for (db::Engine engine : kEngines)
            for (const auto& c : cases)
                QTest::newRow(test::TestServer::engineName(engine).toUtf8() + ' ' + c.name)
                    << engine << c.steps << c.shown << c.kinds << QString::fromLatin1(c.kindRow);
    }
    void layout()
    {
        // Supplies the engine of the row, which is used below without a QFETCH of its own.
        TARVIX_ENGINE();
        QFETCH(QStringList, steps);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, kinds);
        QFETCH(QString, kindRow);
        TARVIX_DB({
            Desk d(engine);
            QVERIFY(d.open());
            for (const QString& step : steps) {
                const QStringList parts = step.split(u'=');
                QVERIFY2(d.choose(parts[0], parts[1]), qPrintable(step));
            }
            QStringList visible;
            for (const QString& name : kLaidOut)
                if (shownInWindow(d.control(name))) {
                    visible << name;
                    // Within the window, however wide the labels' font makes the columns.
                    QVERIFY2(d.window->rect().contains(d.control(name)->geometry()), qPrintable(name));
                }
            QCOMPARE(sorted(visible), sorted(shown));
            QStringList listed;
            const QAbstractItemModel* list = d.combo(QStringLiteral("IMP_Combo_Fel_Intrare"))->list();
            for (int row = 0; list && row < list->rowCount(); ++row)
                listed << list->index(row, 0).data().toString();
            QCOMPARE(listed, kinds);
            QCOMPARE(QStringList({d.value("IMP_TXT_FelOP"), d.value("IMP_TXT_Regim"), d.value("IMP_Check_Deblocari"),
                                  d.value("GEN_Check_LivrareGratuita"), d.value("GEN_CheckProprietate")})
                         .join(u'|'),
                     kindRow);
            QCOMPARE(test::shownTexts(), QStringList());
        });
    }

    // The remembered header comes back as the file holds it: an empty check-box value ticks
    // the box, a value holding "=" is whole, a name the window lacks is skipped, a code its
    // list lacks is refused; the exemption and the additional code always open ticked and
    // "000". The file is found under another letter case too.
    void restoresRemembered_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected"); // name=value after opening
        // Only the first = separates name from value, so IMP_TXT_DocTransport=CMR=44=A restores
        // CMR=44=A. The line "fara egal" has none and is passed over without stopping the line
        // after it. Byte AA is U+015E in Windows-1250; its literal is split in two because the hex
        // escape would otherwise swallow the digits 01 that follow.
        const struct {
            const char* name;
            const char* fileName;
            const char* file;
            QStringList expected;
        } cases[] = {
            {"empty check-box value ticks",
             "Frm_INTRARI_Tampon.txt",
             "GEN_Check_CostSuplimentar=\r\nGEN_CheckProprietate=0\r\n",
             {"GEN_Check_CostSuplimentar=1", "GEN_CheckProprietate=0"}},
            {"value holding =",
             "Frm_INTRARI_Tampon.txt",
             "IMP_TXT_DocTransport=CMR=44=A\r\n",
             {"IMP_TXT_DocTransport=CMR=44=A"}},
            {"unknown name skipped",
             "Frm_INTRARI_Tampon.txt",
             "Necunoscut=X\r\nfara egal\r\nGEN_TXT_DocumentNumar=T-9\r\n",
             {"GEN_TXT_DocumentNumar=T-9"}},
            {"fixed defaults win",
             "Frm_INTRARI_Tampon.txt",
             "DEF_Scutire=0\r\nDEF_Combo_Asy=074\r\n",
             {"DEF_Scutire=1", "DEF_Combo_Asy=000"}},
            {"codes of the lists",
             "Frm_INTRARI_Tampon.txt",
             "GEN_Combo_CodMagazie=M2\r\nGEN_Combo_Provenienta=RO\r\nDEF_Combo_TaraOrigine=DE\r\n",
             {"GEN_Combo_CodMagazie=M2", "GEN_Combo_Provenienta=RO", "DEF_Combo_TaraOrigine=DE"}},
            {"another letter case",
             "frm_intrari_tampon.txt",
             "GEN_TXT_DocumentNumar=T-10\n",
             {"GEN_TXT_DocumentNumar=T-10"}},
            {"a letter of the code page",
             "Frm_INTRARI_Tampon.txt",
             "IMP_TXT_AutoNr=B\xaa"
             "01\r\n",
             {QString::fromUtf8("IMP_TXT_AutoNr=B\u015e01")}},
        };
        for (db::Engine engine : kEngines)
            for (const auto& c : cases)
                QTest::newRow(test::TestServer::engineName(engine).toUtf8() + ' ' + c.name)
                    << engine << QString::fromLatin1(c.fileName) << QByteArray(c.file) << c.expected;
    }
    void restoresRemembered()
    {
        TARVIX_ENGINE();
        QFETCH(QString, fileName);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        // The part of an expected line before its first = names the control to read. The row that
        // restores origin RO still expects IMP_TXT_DVData to be shown, although choosing RO by
        // hand hides it: restoring puts values back without laying the groups out anew. The last
        // comparison is of raw bytes, so it also shows that neither opening nor leaving rewrote
        // the file.
        TARVIX_DB({
            Desk d(engine);
            QVERIFY(QDir().mkpath(AppPaths::systemPath(QStringLiteral("Default"))));
            test::writeBytes(AppPaths::systemPath(QStringLiteral("Default/") + fileName), file);
            QVERIFY(d.open());
            QStringList got;
            for (const QString& line : expected)
                got << line.section(u'=', 0, 0) + QLatin1Char('=') + d.value(line.section(u'=', 0, 0));
            QCOMPARE(got, expected);
            // Nothing else was put back; the layout is the design's.
            QCOMPARE(d.value("GEN_TXT_Curs"), QString());
            QVERIFY(shownInWindow(d.control(QStringLiteral("IMP_TXT_DVData"))));
            QVERIFY(!shownInWindow(d.control(QStringLiteral("TMP_TXT_Termen"))));
            // "Renunta" after typing leaves the file as it was.
            test::typeIntoBox(d.box(QStringLiteral("GEN_TXT_Curs")), QStringLiteral("9"));
            test::click(d.window, QStringLiteral("CmdRenunta"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!d.window);
            QFile kept(AppPaths::systemPath(QStringLiteral("Default/") + fileName));
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), file);
        });
    }

    // Every lookup list of the window refuses a code it does not hold, naming it, and empties
    // its box.
    void refusesCodeNotInList_data()
    {
        QTest::addColumn<QString>("combo");
        for (const char* combo : {"GEN_Combo_CodMagazie", "GEN_Combo_CodIntrare", "IMP_Combo_Fel_Intrare",
                                  "IMP_Combo_CondLivrare", "DEF_Combo_TaraOrigine"})
            QTest::newRow(combo) << QString::fromLatin1(combo);
    }
    void refusesCodeNotInList()
    {
        QFETCH(QString, combo);
        // The rows vary the list and not the engine, so one engine serves. The shown texts are
        // compared as a whole: one message and no second one.
        TARVIX_DB({
            Desk d(db::Engine::Sqlite);
            QVERIFY(d.open());
            QVERIFY(!test::chooseInBox(d.combo(combo), QStringLiteral("ZZ9")));
            QCOMPARE(test::shownTexts(), QStringList({"Nu exista in lista: ZZ9"}));
            QCOMPARE(d.combo(combo)->currentText(), QString());
        });
    }

    // Enter moves on from the header's boxes and lookup lists as Tab does (over the boxes the
    // window fills itself); it stays in the defaults.
    void enterMovesOn_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("number to date") << "GEN_TXT_DocumentNumar" << "GEN_TXT_DocumentData";
        QTest::newRow("lookup list to the next") << "GEN_Combo_CodMagazie" << "GEN_Combo_CodIntrare";
        QTest::newRow("rate to customs office") << "GEN_TXT_Curs" << "IMP_Combo_VamaIntrare";
        QTest::newRow("kind over its operation") << "IMP_Combo_Fel_Intrare" << "IMP_TXT_DVNumar";
        // The same name twice means that the focus must not move.
        QTest::newRow("defaults keep it") << "DEF_CodVamal" << "DEF_CodVamal";
    }
    void enterMovesOn()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        // The application has a focus widget only while one of its windows is active, so the test
        // activates the window and waits for it; a null focus widget gives an empty name and fails
        // the comparison. For a lookup combo the key goes to its inner line edit, where a user's
        // typing arrives.
        TARVIX_DB({
            Desk d(db::Engine::Sqlite);
            QVERIFY(d.open());
            d.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d.window));
            QWidget* start = d.control(from);
            start->setFocus();
            QWidget* typed = qobject_cast<ui::LookupCombo*>(start) ? d.combo(from)->lineEdit() : start;
            QTest::keyClick(typed, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), to);
        });
    }

    // "Preluare" with a typed header: the entry is written (a new number) or refused (the
    // number of an entry already there, nothing written); either way the file holds the whole
    // header in the window's order, and the next opening shows it again.
    void takesOver_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("written");
        for (db::Engine engine : kEngines) {
            const QByteArray e = test::TestServer::engineName(engine).toUtf8();
            QTest::newRow(e + " new entry") << engine << QStringLiteral("T-1") << true;
            // IMP-1 is already in the fixture with three lines, under the same date, M1 and MA
            // that typeHeader() enters, so the keys clash.
            QTest::newRow(e + " existing entry") << engine << QStringLiteral("IMP-1") << false;
        }
    }
    void takesOver()
    {
        TARVIX_ENGINE();
        QFETCH(QString, number);
        QFETCH(bool, written);
        // The header values are taken before the click and serve three times: against the file,
        // against the number of header controls and against the reopened window. The last
        // comparison can hold because typeHeader() leaves DEF_Scutire and DEF_Combo_Asy alone,
        // which open with fixed values whatever the file says.
        TARVIX_DB({
            Desk d(engine);
            QVERIFY(d.open());
            d.typeHeader(number);
            const QStringList typed = d.shownValues();
            test::click(d.window, QStringLiteral("CmdPreluare"));
            const db::EntryKey key{number, QDate(2024, 3, 15), QStringLiteral("M1"), QStringLiteral("MA")};
            const QString message = d.control<QLabel>(QStringLiteral("Lbl_Msg"))->text();
            if (written) {
                QCOMPARE(message, QStringLiteral("OK :  T-1 din : 15.03.2024"));
                QCOMPARE(test::shownTexts(), QStringList());
                QCOMPARE(d.f.column(QStringLiteral("Cod_MA_PF"), key), QStringList({"MAT-2", "NOU-1"}));
                // Neither the supplier file nor typeHeader() gives Proc_TVA, so the value has to
                // be filled in on the way to the database.
                QCOMPARE(d.f.column(QStringLiteral("Proc_TVA"), key), QStringList({"24", "24"}));
                QCOMPARE(d.f.column(QStringLiteral("UM"), key), QStringList({"BUC", "BUC"}));
            } else {
                QCOMPARE(test::shownTexts(), QStringList({"Exista Documentul : IMP-1 din : 15.03.2024"}));
                // Still the fixture's three lines; the two of the buffer must not be added to
                // them.
                QCOMPARE(d.f.lineCount(key), 3);
                // NOU-1 is the new article of the supplier file, so a count of 0 shows that the
                // refusal left no article behind either.
                QCOMPARE(
                    d.f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM MA_PF WHERE Cod_MA_PF = 'NOU-1'")).toInt(), 0);
            }
            QCOMPARE(Desk::remembered(), typed);
            QCOMPARE(typed.size(), d.window->headerControls().size());
            d.close();
            QVERIFY(d.open());
            QCOMPARE(d.shownValues(), typed);
        });
    }

    // The missing required controls are named in one message, in the window's order and by the
    // labels the window shows: the shown general controls and defaults, and for an import the
    // shown customs controls marked required.
    // The file is written whole whatever the check found; nothing reaches the database.
    void namesFirstMissing_data()
    {
        QTest::addColumn<db::Engine>("engine");
        // typeHeader() fills the header first, so a gap can come only from these steps.
        QTest::addColumn<QStringList>("steps"); // a box emptied, or combo=code
        QTest::addColumn<QString>("named");     // labels, "|" between; "" when none is missing: the entry is written
        // The labels follow the window's order and not that of the steps: emptying
        // GEN_TXT_DocumentNumar and then DEF_CodVamal still names Cod Vamal first.
        // IMP_TXT_DocTransport stays visible under a domestic origin, yet it may be empty there,
        // and so may TMP_TXT_Termen, which K-IM5 shows.
        const struct {
            const char* name;
            QStringList steps;
            const char* named;
        } cases[] = {
            {"nothing missing", {}, ""},
            {"default before general", {"GEN_TXT_DocumentNumar", "DEF_CodVamal"}, "Cod Vamal|Document Numar"},
            {"the rate before the number", {"GEN_TXT_DocumentNumar", "GEN_TXT_Curs"}, "Curs de schimb|Document Numar"},
            {"unit of the defaults", {"DEF_UM"}, "UM"},
            {"customs place before transport", {"IMP_TXT_DocTransport", "IMP_TXT_CondLivrareLoc"}, "Cond Livr. - loc|Doc. Transport Nr."},
            {"optional customs box", {"IMP_TXT_DVNumar", "IMP_TXT_AutoNr"}, ""},
            {"domestic origin asks no customs box",
             {"GEN_Combo_Provenienta=RO", "IMP_Combo_Fel_Intrare=K-RO", "IMP_TXT_DocTransport"},
             ""},
            {"temporary regime asks nothing", {"IMP_Combo_Fel_Intrare=K-IM5", "TMP_TXT_Termen"}, ""},
        };
        for (db::Engine engine : kEngines)
            for (const auto& c : cases)
                QTest::newRow(test::TestServer::engineName(engine).toUtf8() + ' ' + c.name)
                    << engine << c.steps << QString::fromLatin1(c.named);
    }
    void namesFirstMissing()
    {
        TARVIX_ENGINE();
        QFETCH(QStringList, steps);
        QFETCH(QString, named);
        // The values are read after the steps and so include the emptied boxes. The file must hold
        // those gaps as well, even when the check refuses the header.
        TARVIX_DB({
            Desk d(engine);
            QVERIFY(d.open());
            d.typeHeader(QStringLiteral("T-1"));
            for (const QString& step : steps) {
                if (step.contains(u'='))
                    QVERIFY(d.choose(step.section(u'=', 0, 0), step.section(u'=', 1)));
                else
                    test::typeIntoBox(d.box(step), QString());
            }
            const QStringList typed = d.shownValues();
            test::click(d.window, QStringLiteral("CmdPreluare"));
            const db::EntryKey key{QStringLiteral("T-1"), QDate(2024, 3, 15), QStringLiteral("M1"),
                                   QStringLiteral("MA")};
            if (named.isEmpty()) {
                // Handled apart from the split below, because splitting an empty text gives one
                // empty label and not none. Any texts shown are printed on failure, since they
                // tell what the window missed.
                QVERIFY2(test::shownTexts().isEmpty(), qPrintable(test::shownTexts().join(u'|')));
                QCOMPARE(d.f.lineCount(key), 2);
            } else {
                QStringList lines;
                for (const QString& label : named.split(u'|'))
                    lines << label + QStringLiteral("  -  Obligatoriu de completat !");
                // A list of one element: two missing controls give a single message of two lines,
                // not two messages.
                QCOMPARE(test::shownTexts(), QStringList{lines.join(QStringLiteral("\r\n"))});
                QCOMPARE(d.f.headerCount(key), 0);
            }
            QCOMPARE(Desk::remembered(), typed);
        });
    }
};

// Widgets need a full QApplication, which this macro creates. The moc file is included after it
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestEntryTakeOverWindow)
#include "tst_entrytakeoverwindow.moc"
