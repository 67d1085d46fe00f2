#include "DischargeRequestFixture.h"
#include "DischargeWindows.h"

#include "support/Click.h"
#include "support/EntryListRows.h"
#include "support/RegisterFixture.h"
#include "support/ShownTexts.h"

#include "discharge/FRM_Cerere_ATMP.h"
#include "discharge/logic/AdmissionFiles.h"
#include "entries/EntryWindows.h"
#include "widgets/MessageBox.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using discharge::AdmissionFiles;
using discharge::BoxLine;
using test::DischargeRequestFixture;
using ui::MessageBox;
using ui::WindowRegistry;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

FRM_Cerere_ATMP* admissionWindow()
{
    return qobject_cast<FRM_Cerere_ATMP*>(WindowRegistry::instance().find(QStringLiteral("FRM_Cerere_ATMP")));
}

// Two entries under temporary admission (IM5-AT, regime 5300) of two declaration groups, their
// lines of a ten-digit-and-more tariff code, term 01.03.2024.
void addAdmissionEntries(const DischargeRequestFixture& f)
{
    for (const auto& [number, declared] : {std::pair{QStringLiteral("ATMP-1"), QDate(2024, 1, 31)},
                                           std::pair{QStringLiteral("ATMP-2"), QDate(2024, 2, 15)}}) {
        const db::EntryLineKey line = f.addStock(number, declared, declared, 1, QStringLiteral("MAT-T"),
                                                 QStringLiteral("10"), f.temporaryAdmissionKind());
        f.addStock(number, declared, declared, 2, QStringLiteral("MAT-U"), QStringLiteral("4.5"),
                   f.temporaryAdmissionKind());
        f.typeEntryHeader(line, QStringLiteral("ROAR0100"), QDate(2024, 3, 1), QString());
    }
}

QStringList goodsColumn(const FRM_Cerere_ATMP* w, int column)
{
    const auto* grid = w->findChild<QTableWidget*>(QStringLiteral("Grid_7"));
    QStringList texts;
    for (int r = 0; grid && r < grid->rowCount(); ++r)
        texts << (grid->item(r, column) ? grid->item(r, column)->text() : QString());
    return texts;
}

} // namespace

class TestAdmissionRequest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { test::closeDischargeWindows(); }

    // The labels of the form's sections and of their parts, read by name; a part's sub-label
    // (and a title with no room over its box) stands on its box's left, on the box's line,
    // blanks first as the form writes it.
    void labels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("box"); // the box a sub-label stands beside
        QTest::newRow("6") << "Lbl_Ctl_6_a" << "6. Termenul de valabilitate al autorizatiei" << "";
        QTest::newRow("6 a") << "Lbl_Ctl_6_a_Sub" << "a" << "Ctl_6_a";
        QTest::newRow("6 b") << "Lbl_Ctl_6_b_Sub" << "b" << "Ctl_6_b";
        QTest::newRow("7") << "Lbl_Grid_7" << "7. Marfuri destinate a fi plasate sub regim vamal" << "";
        // Titles whose box has another box right above stand on its line, at its left.
        QTest::newRow("10") << "Lbl_Ctl_10" << "10. Conditii economice" << "Ctl_10";
        QTest::newRow("15") << "Lbl_Ctl_15" << "15. Transfer" << "Ctl_15";
        QTest::newRow("16") << "Lbl_Ctl_16" << "16. Informatii suplimentare" << "Ctl_16";
        QTest::newRow("11") << "Lbl_Ctl_11_a" << "11. Birourile vamale" << "";
        QTest::newRow("11 a") << "Lbl_Ctl_11_a_Sub" << "   a) de plasare" << "Ctl_11_a";
        QTest::newRow("11 b") << "Lbl_Ctl_11_b_Sub" << "   b) de incheiere" << "Ctl_11_b";
        QTest::newRow("11 c") << "Lbl_Ctl_11_c_Sub" << "   c) de incheiere" << "Ctl_11_c";
        QTest::newRow("13") << "Lbl_Ctl_13" << "13 Termen de incheiere (luni)" << "";
        QTest::newRow("14") << "Lbl_Ctl_14_a" << "14. Proceduri simplificate" << "";
        QTest::newRow("14 a") << "Lbl_Ctl_14_a_Sub" << "a" << "Ctl_14_a";
        QTest::newRow("14 b") << "Lbl_Ctl_14_b_Sub" << "b" << "Ctl_14_b";
        QTest::newRow("number") << "Lbl_Numar" << "Numar si data cerere" << "";
        QTest::newRow("signatory") << "Lbl_Ctl_17_B" << "Numele persoanei care semneaza cererea" << "";
        QTest::newRow("heading") << "Lbl_Antet" << "Antetul (nume si adresa biroului vamal)" << "";
    }
    void labels()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, box);
        FRM_Cerere_ATMP window;
        const auto* label = window.findChild<QLabel*>(name);
        QVERIFY2(label, qPrintable(name));
        QCOMPARE(label->text(), text);
        if (box.isEmpty())
            return;
        const QWidget* beside = window.findChild<QWidget*>(box);
        QVERIFY(beside);
        QVERIFY(label->geometry().right() < beside->x());
        QCOMPARE(label->y(), beside->y());
        // The whole text shows, its leading blanks too.
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));
        QVERIFY(label->x() >= 0);
    }

    // A saved request comes back as it was saved: several lines, "=" in a value, an empty value.
    void savedRequestRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("two lines") << "Biroul Vamal\r\nArad";
        QTest::newRow("closing line end") << "Biroul Vamal\r\nArad\r\n";
        QTest::newRow("equals inside") << "a=b=c";
        QTest::newRow("empty") << "";
        QTest::newRow("code page letters") << "Sediul: str. Ştefan cel Mare, Ţară";
    }
    void savedRequestRoundTrip()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cerere.txt"));
        const QList<BoxLine> saved{{QStringLiteral("Ctl_3"), value}, {QStringLiteral("Antet"), QStringLiteral("x")}};
        AdmissionFiles::writeRequest(path, saved);
        QCOMPARE(AdmissionFiles::readRequest(path), saved);
        QVERIFY(fileBytes(path).endsWith("Antet=x\r\n"));
    }

    // The heading read and saved again gives the same file: no empty line grows at its end.
    void headingKeepsItsLines_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("two lines") << "Biroul Vamal\nArad" << QByteArray("Biroul Vamal\r\nArad\r\n");
        QTest::newRow("closing line end") << "Biroul Vamal\nArad\n" << QByteArray("Biroul Vamal\r\nArad\r\n");
        QTest::newRow("empty") << "" << QByteArray("\r\n");
    }
    void headingKeepsItsLines()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const AdmissionFiles files(dir.path());
        files.writeHeader(typed);
        QCOMPARE(fileBytes(files.headerFile()), file);
        for (int save = 0; save < 3; ++save)
            files.writeHeader(*files.readHeader());
        QCOMPARE(fileBytes(files.headerFile()), file);
    }

    // A saved request's name is a plain file name.
    void requestNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "cerere martie" << true;
        QTest::newRow("parent folder") << "../cerere" << false;
        QTest::newRow("separator") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("leading dot") << ".cerere" << false;
        QTest::newRow("bar") << "a|b" << false;
    }
    void requestNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QCOMPARE(AdmissionFiles(QStringLiteral("/tmp")).savedRequestFile(name).has_value(), accepted);
        QCOMPARE(AdmissionFiles::nameRefusal(name).isEmpty(), accepted);
    }

    // "Adm TMP" on an entry under 5300: the goods with every tariff code cut to 8 characters,
    // the regime, the term and its months; a request saved, refused under a bad name, asked
    // about before it is overwritten, and taken up again into the empty boxes; the remembered
    // boxes after closing; the same group only brings the window forward, another one asks.
    void admissionRequestFromTheEntryList_data() { test::addEngineRows(); }
    void admissionRequestFromTheEntryList()
    {
        TARVIX_ENGINE();
        DischargeRequestFixture f(engine, false);
        addAdmissionEntries(f);
        AppState::instance().CurrentFirmName = QStringLiteral("Textila SRL");
        registerEntryWindows(WindowRegistry::instance());
        Frm_Lista_Intrari* list = test::openEntryList();
        QVERIFY(list && test::selectEntryRow(list, QStringLiteral("ATMP-1")));
        test::click(list, QStringLiteral("Cmd_AdmTMP"));
        FRM_Cerere_ATMP* w = admissionWindow();
        QVERIFY(w);
        QCOMPARE(goodsColumn(w, 0), (QStringList{"72085120", "72085120"}));
        QCOMPARE(goodsColumn(w, 2), (QStringList{"10", "4.5"}));
        QCOMPARE((QStringList{w->boxText("Ctl_2"), w->boxText("Ctl_6_b"), w->boxText("Ctl_13")}),
                 (QStringList{"ADMITERE TEMPORARA  -  5300", "01.03.2024", "2 LUNI"}));
        QVERIFY(w->boxText("Ctl_1").startsWith(QStringLiteral("Textila SRL\r\nAdresa: ")));

        w->setBoxText(QStringLiteral("Ctl_3"), QStringLiteral("Autorizare"));
        w->setBoxText(QStringLiteral("Ctl_4"), QStringLiteral("Anexa 1"));
        w->setBoxText(QStringLiteral("Antet"), QStringLiteral("Biroul Vamal\r\nArad"));
        MessageBox::installScript({{MessageBox::Answer::Ok, QStringLiteral("../afara")},
                                   {MessageBox::Answer::Ok, QString()},
                                   {MessageBox::Answer::Ok, QStringLiteral("martie")},
                                   {MessageBox::Answer::Ok, QStringLiteral("martie")},
                                   {MessageBox::Answer::No, QString()}});
        QVERIFY(!w->saveRequest());
        QVERIFY(w->saveRequest());
        const QString saved = AdmissionFiles(f.installation.path()).savedRequestFile(QStringLiteral("martie")).value();
        const QByteArray first = fileBytes(saved);
        QVERIFY(first.contains("Antet=Biroul Vamal|Arad\r\n"));
        w->setBoxText(QStringLiteral("Ctl_4"), QStringLiteral("Anexa 2"));
        QVERIFY(!w->saveRequest());
        QCOMPARE(fileBytes(saved), first);
        const QStringList shown = test::shownTexts();
        QVERIFY2(shown.size() == 5, qPrintable(shown.join(u'\n')));
        QVERIFY(shown.at(1).startsWith(QStringLiteral("Numele \"../afara\" nu poate fi numele unui fisier")));
        QCOMPARE(shown.at(4), QStringLiteral("Exista deja o cerere salvata cu numele \"martie\".\r\nO inlocuiti ?"));

        // The same group again only comes forward; nothing is asked.
        MessageBox::installScript();
        MessageBox::clearLog();
        test::click(list, QStringLiteral("Cmd_AdmTMP"));
        QCOMPARE(test::shownTexts(), QStringList());
        QCOMPARE(w->boxText("Ctl_4"), QStringLiteral("Anexa 2"));

        // Closing remembers the tagged boxes; the next opening offers them, not the others.
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(fileBytes(AdmissionFiles(f.installation.path()).defaultsFile()).startsWith("Ctl_3=Autorizare\r\n"));
        QVERIFY(test::selectEntryRow(list, QStringLiteral("ATMP-2")));
        test::click(list, QStringLiteral("Cmd_AdmTMP"));
        w = admissionWindow();
        QCOMPARE((QStringList{w->boxText("Ctl_3"), w->boxText("Ctl_4"), w->boxText("Ctl_13")}),
                 (QStringList{"Autorizare", "", "1 LUNI"}));

        // The saved request fills what is still empty.
        WindowRegistry::instance().show(QStringLiteral("FRM_Lista_Cerere_ATMP"));
        QWidget* chooser = WindowRegistry::instance().find(QStringLiteral("FRM_Lista_Cerere_ATMP"));
        auto* files = chooser->findChild<QListWidget*>(QStringLiteral("File1"));
        QCOMPARE(files->count(), 2);
        files->setCurrentRow(1);
        QCOMPARE(files->currentItem()->text(), QStringLiteral("martie.txt"));
        test::click(chooser, QStringLiteral("CmdOK"));
        QCOMPARE((QStringList{w->boxText("Ctl_4"), w->boxText("Antet"), w->boxText("Ctl_13")}),
                 (QStringList{"Anexa 1", "Biroul Vamal\r\nArad", "1 LUNI"}));

        // Another group while the window is open: asked; No keeps it, Yes fills it anew.
        QVERIFY(test::selectEntryRow(list, QStringLiteral("ATMP-1")));
        MessageBox::installScript({{MessageBox::Answer::No, QString()}});
        test::click(list, QStringLiteral("Cmd_AdmTMP"));
        QCOMPARE(w->boxText("Ctl_13"), QStringLiteral("1 LUNI"));
        MessageBox::installScript({{MessageBox::Answer::Yes, QString()}});
        test::click(list, QStringLiteral("Cmd_AdmTMP"));
        QCOMPARE((QStringList{w->boxText("Ctl_4"), w->boxText("Ctl_13")}), (QStringList{"", "2 LUNI"}));
        QCOMPARE(test::shownTexts(),
                 QStringList{"Cererea deschisa este pentru alta declaratie.\r\nO completati din nou pentru "
                             "declaratia selectata ?"});

        // The goods print with their cut codes; the procedure gives the same goods by name.
        test::click(w, QStringLiteral("CmdTipareste"));
        bool skipped = false;
        const QString printed = test::printedReportText(&skipped);
        if (!skipped) {
            QVERIFY2(printed.contains(QStringLiteral("72085120")) && !printed.contains(QStringLiteral("720851200")),
                     qPrintable(printed));
            QVERIFY2(printed.contains(QStringLiteral("ADMITERE TEMPORARA")), qPrintable(printed));
        }
        const db::ProcedureResult goods = db::ProcedureRegistry::instance().call(
            f.firm, QStringLiteral("IMP_Retur_AdmTM_Noua"),
            {QStringLiteral("ROAR0100"), QStringLiteral("F1"), f.temporaryAdmissionKind(), QDate(2024, 1, 31), QStringLiteral("EUR"),
             QString()});
        QCOMPARE(test::RegisterFixture::rowTexts(goods.rows, {"Cod_Vamal", "Cantitate", "regim", "Termen", "DV_Data"}),
                 (QStringList{"72085120 | 10 | 5300 | 01.03.2024 | 31.01.2024",
                              "72085120 | 4.5 | 5300 | 01.03.2024 | 31.01.2024"}));
    }
};

QTEST_MAIN(TestAdmissionRequest)
#include "tst_admissionrequest.moc"
