#include "DeliveryModeControls.h"
#include "support/CellTyping.h"
#include "support/Click.h"
#include "support/DeliveryFixture.h"
#include "support/PrintPreviewProbe.h"

#include "deliveries/DeliveryWindows.h"
#include "deliveries/Frm_Iesiri.h"
#include "deliveries/logic/DeliveryColumns.h"
#include "deliveries/logic/DeliveryEditorRequest.h"
#include "core/XlsxReader.h"
#include "lookup/LookupWindows.h"
#include "widgets/DataGrid.h"
#include "widgets/DesktopService.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QApplication>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace tarvix;
using tarvix::test::DeliveryFixture;
using tarvix::test::TestServer;
using ui::MessageBox;
using DL = tarvix::deliveries::DeliveryLine::Column;

Q_DECLARE_METATYPE(tarvix::EditorMode)

namespace {

// The delivery fixture with the editor open on it, every message box answered by a script.
struct DeliveryEditor {
    explicit DeliveryEditor(db::Engine engine) : f(engine) { MessageBox::installScript(); }
    ~DeliveryEditor()
    {
        // The editor closes while the script still answers its questions.
        ui::WindowRegistry::instance().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MessageBox::removeScript();
    }

    bool open(EditorMode mode, const db::DeliveryKey& key = DeliveryFixture::deliveryKey())
    {
        window = qobject_cast<Frm_Iesiri*>(
            ui::WindowRegistry::instance().open(deliveries::DeliveryEditorRequest{mode, key}));
        grid = window ? window->findChild<ui::DataGrid*>(QStringLiteral("GridContinut")) : nullptr;
        return grid;
    }
    QLineEdit* box(const char* name) const { return window->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    ui::LookupCombo* combo(const char* name) const
    {
        return window->findChild<ui::LookupCombo*>(QString::fromLatin1(name));
    }
    QCheckBox* check(const char* name) const { return window->findChild<QCheckBox*>(QString::fromLatin1(name)); }
    bool choose(const char* name, const QString& code) const
    {
        ui::LookupCombo* list = combo(name);
        list->setEditText(code);
        return list->checkText();
    }
    void focusLines() const
    {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(grid, &in);
    }
    QString lastMessage() const { return MessageBox::log().isEmpty() ? QString() : MessageBox::log().last().text; }
    // The new delivery's key typed into the header.
    void typeKey(const QString& number) const
    {
        box("GEN_TXT_DocumentNumar")->setText(number);
        box("GEN_TXT_DocumentData")->setText(QStringLiteral("20.03.2024"));
        QVERIFY(choose("GEN_Combo_CodMagazie", QStringLiteral("M1")));
        QVERIFY(choose("GEN_Combo_CodIntrare", QStringLiteral("MA")));
        QVERIFY(choose("GEN_Combo_Destinatar", QStringLiteral("B1")));
    }
    db::DeliveryKey newKey(const QString& number) const
    {
        return {number, QDate(2024, 3, 20), QStringLiteral("M1"), QStringLiteral("MA")};
    }

    DeliveryFixture f;
    QPointer<Frm_Iesiri> window;
    ui::DataGrid* grid = nullptr;
};

bool lockedControl(const QWidget* window, const char* name)
{
    const QWidget* w = window->findChild<QWidget*>(QString::fromLatin1(name));
    if (!w)
        return false;
    if (const auto* box = qobject_cast<const QLineEdit*>(w))
        return box->isReadOnly() || !box->isEnabled();
    return !w->isEnabled();
}

} // namespace

class TestFrmIesiri : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerDeliveryWindows(ui::WindowRegistry::instance());
        lookup::registerLookupWindows(ui::WindowRegistry::instance());
    }

    // Each mode opens the delivery with exactly its controls locked and hidden, and the lines
    // grid with its rights: view and a closed delivery lock the nineteen key, currency,
    // operation and transfer controls, a closed delivery also hides the seven check boxes;
    // lines are added and deleted only while modifying or adding.
    void modes_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<EditorMode>("mode");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("checksHidden");
        QTest::addColumn<bool>("addDelete");
        for (db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QString e = TestServer::engineName(engine);
            QTest::addRow("%s view", qPrintable(e)) << engine << EditorMode::View << true << false << false;
            QTest::addRow("%s modify", qPrintable(e)) << engine << EditorMode::Modify << false << false << true;
            QTest::addRow("%s add", qPrintable(e)) << engine << EditorMode::Add << false << false << true;
            QTest::addRow("%s closed", qPrintable(e)) << engine << EditorMode::ModifyClosed << true << true << false;
        }
    }
    void modes()
    {
        TARVIX_ENGINE();
        QFETCH(EditorMode, mode);
        QFETCH(bool, locked);
        QFETCH(bool, checksHidden);
        QFETCH(bool, addDelete);
        TARVIX_DB({
            DeliveryEditor ed(engine);
            QVERIFY(ed.open(mode));
            // The guarantee letter's date and guarantor are filled from the letter, never typed.
            for (const char* name : test::kDeliveryLockedControls)
                QVERIFY2(
                    lockedControl(ed.window, name)
                        == (locked || QByteArray(name) == "ALT_TXT_SGData" || QByteArray(name) == "ALT_TXT_CFGarant"),
                    name);
            for (const char* name : test::kDeliveryHiddenChecks)
                QVERIFY2(ed.check(name)->isHidden() == checksHidden, name);
            // Nothing else is locked: the transport data stay editable.
            QVERIFY(!lockedControl(ed.window, "TXT_DocTransport"));
            QCOMPARE(ed.grid->allowAddNew(), addDelete);
            QCOMPARE(ed.grid->allowDelete(), addDelete);
            if (mode == EditorMode::Add) {
                // A new delivery: empty key, the flags of a new delivery.
                QCOMPARE(ed.box("GEN_TXT_DocumentNumar")->text(), QString());
                for (const char* ticked : {"OP_Check_OP_VAMALA", "GEN_Check_PF", "GEN_Check_Deseuri",
                                           "GEN_Check_Incasare", "OP_Check_Consum_Deblocari"})
                    QVERIFY2(ed.check(ticked)->isChecked(), ticked);
                QVERIFY(!ed.check("ALT_Check_Transformare")->isChecked());
                QVERIFY(!ed.check("OP_Check_Consum_RO")->isChecked());
            } else {
                QCOMPARE(ed.box("GEN_TXT_DocumentNumar")->text(), QStringLiteral("LIV-1"));
                QCOMPARE(ed.combo("GEN_Combo_Destinatar")->value().toString(), QStringLiteral("B1"));
                QCOMPARE(ed.grid->recordCount(), 2);
                QCOMPARE(ed.grid->footerText(DL::ValoareValuta).remove(QLatin1Char(',')), QStringLiteral("127.0000"));
            }
            ed.window->close();
            QVERIFY(ed.window.isNull() || ed.window->isHidden());
            QCOMPARE(MessageBox::log().size(), 0);
            QCOMPARE(ed.f.deliveryColumn(QStringLiteral("Valoare_Valuta")), QStringList({"72", "55"}));
        });
    }

    // Adding: the header is stored when the lines grid gets the focus; a line takes the
    // article's data and its labour price (Return_Manopera: 2 for B1 at 20.03.2024), the unit
    // CUT its ratio 12, and 3 CUT give 36 base units worth 72.
    void addDeliveryWithLines_data() { tarvix::test::addEngineRows(); }
    void addDeliveryWithLines()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DeliveryEditor ed(engine);
            QVERIFY(ed.open(EditorMode::Add, {}));
            ed.typeKey(QStringLiteral("LIV-2"));
            ed.focusLines();
            QCOMPARE(ed.f.deliveryHeaders(ed.newKey(QStringLiteral("LIV-2"))), 1);
            QVERIFY(ed.grid->allowAddNew());
            QVERIFY(tarvix::test::enterIntoCell(*ed.grid, 0, DL::Pozitia, QStringLiteral("1")));
            QVERIFY(tarvix::test::enterIntoCell(*ed.grid, 0, DL::CodMaPf, QStringLiteral("PF-1")));
            QCOMPARE(ed.grid->cellValue(0, DL::Denumire).toString(), QStringLiteral("Tricou"));
            QCOMPARE(ed.grid->cellValue(0, DL::UmSupl).toString(), QStringLiteral("BUC"));
            QCOMPARE(ed.grid->cellValue(0, DL::Um).toString(), QStringLiteral("BUC"));
            QCOMPARE(ed.grid->cellValue(0, DL::TaraOrigine).toString(), QStringLiteral("RO"));
            QCOMPARE(tarvix::test::shortNumber(ed.grid->cellValue(0, DL::PretUnitar)), QStringLiteral("2"));
            QVERIFY(tarvix::test::enterIntoCell(*ed.grid, 0, DL::UmSupl, QStringLiteral("cut")));
            QCOMPARE(tarvix::test::shortNumber(ed.grid->cellValue(0, DL::Raport)), QStringLiteral("12"));
            QVERIFY(tarvix::test::enterIntoCell(*ed.grid, 0, DL::CantitateSupl, QStringLiteral("3")));
            QVERIFY(ed.grid->commitEdits());
            const db::DeliveryKey key = ed.newKey(QStringLiteral("LIV-2"));
            for (const auto& [field, value] : QList<std::pair<QString, QString>>{{"Cod_MA_PF", "PF-1"},
                                                                                 {"UM_Supl", "CUT"},
                                                                                 {"Raport", "12"},
                                                                                 {"Cantitate_Supl", "3"},
                                                                                 {"Cantitate", "36"},
                                                                                 {"Pret_unitar", "2"},
                                                                                 {"Valoare_Valuta", "72"},
                                                                                 {"Denumire_1", "T-shirt"}})
                QCOMPARE(ed.f.deliveryColumn(field, key), QStringList{value});
            QCOMPARE(ed.grid->footerText(DL::ValoareValuta).remove(QLatin1Char(',')), QStringLiteral("72.0000"));
            ed.window->close();
            QCOMPARE(ed.f.deliveryHeaders(key), 1);
        });
    }

    // The header refuses, with a message and nothing stored: a key that another delivery has,
    // a date or a rate that cannot be read, a rate not above 0, a re-key of a delivery whose
    // consumption exists; view mode stores nothing.
    void refusedSaves_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<QString>("message");
        struct Case {
            const char* name;
            EditorMode mode;
            const char* control;
            const char* typed;
            bool consumed;
            const char* message;
        };
        const QList<Case> cases = {
            {"duplicate key", EditorMode::Add, "", "", false, "Exista deja documentul LIV-1 din "},
            {"bad date", EditorMode::Modify, "GEN_TXT_DocumentData", "32.13.2024", false,
             "Document Data : data nu este valida"},
            {"bad rate", EditorMode::Modify, "GEN_TXT_Curs", "abc", false, "Curs de schimb : nu este un numar"},
            {"rate 0", EditorMode::Modify, "GEN_TXT_Curs", "0", false,
             "Cursul de schimb trebuie sa fie mai mare decat 0"},
            {"re-key with consumption", EditorMode::Modify, "GEN_TXT_DocumentNumar", "LIV-9", true,
             "Aceasta iesire are consumuri: numarul, data, magazia si felul marfii nu se pot modifica"},
            {"view mode", EditorMode::View, "", "", false, "Doar Vizualizare"},
        };
        for (db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres})
            for (const Case& c : cases)
                QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), c.name)
                    << engine << int(c.mode) << QString::fromLatin1(c.control) << QString::fromLatin1(c.typed)
                    << c.consumed << QString::fromLatin1(c.message);
    }
    void refusedSaves()
    {
        TARVIX_ENGINE();
        QFETCH(int, mode);
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(bool, consumed);
        QFETCH(QString, message);
        TARVIX_DB({
            DeliveryEditor ed(engine);
            if (consumed)
                ed.f.markConsumed();
            QVERIFY(ed.open(EditorMode(mode),
                            EditorMode(mode) == EditorMode::Add ? db::DeliveryKey{} : DeliveryFixture::deliveryKey()));
            if (EditorMode(mode) == EditorMode::Add)
                ed.typeKey(QStringLiteral("LIV-1"));
            else if (!control.isEmpty())
                ed.window->findChild<QLineEdit*>(control)->setText(typed);
            tarvix::test::click(ed.window, QStringLiteral("CmdUpdate"));
            QVERIFY2(ed.lastMessage().startsWith(message), qPrintable(ed.lastMessage()));
            QCOMPARE(ed.f.deliveryHeaders(), 1);
            QCOMPARE(ed.f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Antet")).toInt(), 1);
            QCOMPARE(
                tarvix::test::shortNumber(ed.f.firm.scalar(QStringLiteral("SELECT Curs_Schimb FROM Iesiri_Antet"))),
                QStringLiteral("4.97"));
            // Closing offers to stay; staying keeps the window, leaving stores nothing.
            if (EditorMode(mode) != EditorMode::View) {
                // A refusal shown again by the save takes the first answer, the question the next.
                MessageBox::installScript({{MessageBox::Answer::No, QString()}, {MessageBox::Answer::No, QString()}});
                ed.window->close();
                QVERIFY(ed.window && ed.window->isVisible());
                QCOMPARE(MessageBox::log().last().defaultAnswer, std::optional(MessageBox::Answer::No));
                MessageBox::installScript({{MessageBox::Answer::Yes, QString()}, {MessageBox::Answer::Yes, QString()}});
                ed.window->close();
                QVERIFY(ed.window.isNull() || !ed.window->isVisible());
            }
            QCOMPARE(ed.f.deliveryHeaders(), 1);
            QCOMPARE(ed.f.deliveryLines(), 2);
        });
    }

    // The operation kinds offered are those of the delivery's kind of operation (customs or
    // not), in code order; choosing one fills the operation, the regime and "Consuma DEBLOCARI",
    // and the regime chooses the stock the lines' articles come from (3151: entries under 5100).
    void operationKindChoice_data() { tarvix::test::addEngineRows(); }
    void operationKindChoice()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DeliveryEditor ed(engine);
            const QString kind = QStringLiteral("INSERT INTO FEL_INTRARI_ANTET (COD_INTERN, DESCRIERE, Operatiune, "
                                                "Regim, OP_VAMALA, OP_SUSPENSIVA) VALUES (?, ?, ?, ?, ?, ?)");
            // Beside the fixture's kinds (all of customs operations), one that is not.
            ed.f.common.exec(kind, {"LIV-RO", "Livrare interna", "EX1", "1000", 0, 0});
            QVERIFY(ed.open(EditorMode::Modify));
            const QAbstractItemModel* list = ed.combo("OP_Combo_Fel_Intrare")->list();
            QStringList offered;
            for (int row = 0; list && row < list->rowCount(); ++row)
                offered << list->index(row, 0).data().toString();
            QCOMPARE(offered, QStringList({"EX1-DEF", "EX3-AT", "EX3-PA", "IM4-LC", "IM5-AT", "IM5-PA"}));

            QVERIFY(ed.choose("OP_Combo_Fel_Intrare", QStringLiteral("EX1-DEF")));
            QCOMPARE(ed.box("OP_TXT_FelOP")->text(), QStringLiteral("EX1"));
            QCOMPARE(ed.box("OP_TXT_Regim")->text(), QStringLiteral("1000"));
            QVERIFY(!ed.check("OP_Check_Consum_Deblocari")->isChecked());
            QVERIFY(ed.choose("OP_Combo_Fel_Intrare", QStringLiteral("EX3-PA")));
            QCOMPARE(ed.box("OP_TXT_Regim")->text(), QStringLiteral("3151"));
            QVERIFY(ed.check("OP_Check_Consum_Deblocari")->isChecked());

            // Materials of the stock the delivery's regime takes (entries under 5100) come from
            // the stock view.
            ed.f.firm.exec(QStringLiteral("UPDATE MA_PF SET Cod_Vamal = ? WHERE Cod_MA_PF = ?"),
                           {"85171200000", "MAT-2"}); // a code the sample tariff holds
            ed.check("GEN_Check_PF")->setChecked(false);
            QVERIFY(tarvix::test::enterIntoCell(*ed.grid, 0, DL::CodMaPf, QStringLiteral("MAT-2")));
            QCOMPARE(ed.grid->cellValue(0, DL::Denumire).toString(), QStringLiteral("Surub M8"));
            tarvix::test::click(ed.window, QStringLiteral("CmdUpdate"));
            QCOMPARE(ed.f.firm.scalar(QStringLiteral("SELECT Fel_Import FROM Iesiri_Antet")).toString(),
                     QStringLiteral("EX3-PA"));
            QCOMPARE(ed.f.firm.scalar(QStringLiteral("SELECT Regim FROM Iesiri_Antet")).toString(),
                     QStringLiteral("3151"));
            ed.grid->cancelRowChanges();
        });
    }

    // Closing stores the header only when something changed: a new rate typed in the user's
    // notation is stored as a number; closing again without a change shows nothing.
    void closingSavesChanges_data() { tarvix::test::addEngineRows(); }
    void closingSavesChanges()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DeliveryEditor ed(engine);
            QVERIFY(ed.open(EditorMode::Modify));
            ed.box("GEN_TXT_Curs")->setText(QStringLiteral("4") + QLocale().decimalPoint() + QStringLiteral("9876"));
            ed.box("TXT_DocTransport")->setText(QStringLiteral("CMR 12"));
            ed.window->close();
            QCOMPARE(MessageBox::log().size(), 0);
            QCOMPARE(
                tarvix::test::shortNumber(ed.f.firm.scalar(QStringLiteral("SELECT Curs_Schimb FROM Iesiri_Antet"))),
                QStringLiteral("4.9876"));
            QCOMPARE(ed.f.firm.scalar(QStringLiteral("SELECT Numar_Doc_Transport FROM Iesiri_Antet")).toString(),
                     QStringLiteral("CMR 12"));
            // A new delivery closed without anything typed leaves nothing behind.
            QVERIFY(ed.open(EditorMode::Add, {}));
            ed.window->close();
            QCOMPARE(MessageBox::log().size(), 0);
            QCOMPARE(ed.f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Antet")).toInt(), 1);
        });
    }

    // "Transfera Excel" writes the delivery's lines under their field names into a workbook;
    // "Tipareste" previews the lines at 68 % with the delivery's margins (top 400, bottom 100
    // twips); "Refresh" answered No shows the stored header again, answered Yes reads the
    // delivery under the key the header shows (an unknown number: an empty header, no lines).
    void editorCommands_data() { tarvix::test::addEngineRows(); }
    void editorCommands()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DeliveryEditor ed(engine);
            QVERIFY(ed.open(EditorMode::Modify));

            QList<QUrl> opened;
            ui::DesktopService::installHandler([&opened](const QUrl& url) {
                opened << url;
                return true;
            });
            tarvix::test::click(ed.window, QStringLiteral("Cmd_Excel"));
            ui::DesktopService::removeHandler();
            QCOMPARE(opened.size(), 1);
            const QString path = opened.first().toLocalFile();
            const XlsxReader::Rows rows = XlsxReader::readSheet(path);
            QFile::remove(path);
            QCOMPARE(rows.size(), 3);
            const auto columnOf = [&rows](const char* field) {
                for (int i = 0; i < rows[0].size(); ++i)
                    if (rows[0][i].toString().compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                        return i;
                return -1;
            };
            const int article = columnOf("Cod_MA_PF"), value = columnOf("Valoare_Valuta");
            QVERIFY(article >= 0 && value >= 0);
            QCOMPARE(QStringList({rows[1][article].toString(), rows[2][article].toString()}),
                     QStringList({"PF-1", "PF-2"}));
            QCOMPARE(rows[1][value].toDouble() + rows[2][value].toDouble(), 127.0);

            QString previewTitle;
            qreal zoom = 0;
            QMarginsF margins;
            QVERIFY(tarvix::test::inPrintPreview([&] { tarvix::test::click(ed.window, QStringLiteral("CmdPrint")); },
                                                 [&](QPrintPreviewDialog& preview) {
                                                     previewTitle = preview.windowTitle();
                                                     if (auto* pages = preview.findChild<QPrintPreviewWidget*>())
                                                         zoom = pages->zoomFactor();
                                                     margins = preview.printer()->pageLayout().margins(
                                                         QPageLayout::Millimeter);
                                                 }));
            QVERIFY2(previewTitle.contains(QStringLiteral("REPORT - IESIRI // CONSUMURI")), qPrintable(previewTitle));
            QVERIFY(qAbs(zoom - 0.68) < 0.005);
            QVERIFY(qAbs(margins.top() - 400 * 25.4 / 1440) < 0.1);
            QVERIFY(qAbs(margins.bottom() - 100 * 25.4 / 1440) < 0.1);

            QLineEdit* number = ed.box("GEN_TXT_DocumentNumar");
            number->setText(QStringLiteral("LIV-404"));
            MessageBox::installScript({{MessageBox::Answer::No, QString()}});
            tarvix::test::click(ed.window, QStringLiteral("CmdRefresh"));
            QCOMPARE(ed.lastMessage(),
                     QStringLiteral("Doar daca ati modificat:Numar, Data, Magazia, Fel Marfa\r\nContinuati ?"));
            QCOMPARE(number->text(), QStringLiteral("LIV-1"));
            QCOMPARE(ed.grid->recordCount(), 2);
            number->setText(QStringLiteral("LIV-404"));
            MessageBox::installScript({{MessageBox::Answer::Yes, QString()}});
            tarvix::test::click(ed.window, QStringLiteral("CmdRefresh"));
            QCOMPARE(number->text(), QString());
            QCOMPARE(ed.grid->recordCount(), 0);
            QCOMPARE(ed.grid->footerText(DL::ValoareValuta).remove(QLatin1Char(',')), QStringLiteral("0.0000"));
            ed.window->close();
            QCOMPARE(ed.f.deliveryHeaders(), 1);
            QCOMPARE(ed.f.deliveryLines(), 2);
        });
    }

    // Esc on a new line whose current cell holds no pending change gives the whole line up:
    // nothing of it is stored, and the grid shows the delivery's lines again.
    void escDropsNewLine_data() { tarvix::test::addEngineRows(); }
    void escDropsNewLine()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DeliveryEditor ed(engine);
            QVERIFY(ed.open(EditorMode::Modify));
            QVERIFY(tarvix::test::enterIntoCell(*ed.grid, 2, DL::Pozitia, QStringLiteral("3")));
            QVERIFY(tarvix::test::enterIntoCell(*ed.grid, 2, DL::CodMaPf, QStringLiteral("PF-2")));
            QCOMPARE(ed.grid->cellValue(2, DL::Denumire).toString(), QStringLiteral("Parfum"));
            QTest::keyClick(ed.grid, Qt::Key_Escape);
            QCOMPARE(ed.grid->recordCount(), 2);
            QVERIFY(!ed.window->lines()->isEditing());
            ed.window->close();
            QCOMPARE(ed.f.deliveryLines(), 2);
            QCOMPARE(MessageBox::log().size(), 0);
        });
    }

    // Moving to another line names the base unit of its price in the price column's caption.
    void priceCaptionFollowsUnit_data() { tarvix::test::addEngineRows(); }
    void priceCaptionFollowsUnit()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DeliveryEditor ed(engine);
            ed.f.firm.exec(QStringLiteral("UPDATE Iesiri_Continut SET UM = 'KG' WHERE Pozitia = 2"));
            QVERIFY(ed.open(EditorMode::View));
            ed.grid->setCurrentCell(0, DL::CodMaPf);
            ed.grid->setCurrentCell(1, DL::CodMaPf);
            QCOMPARE(ed.grid->caption(DL::PretUnitar), QStringLiteral("Pret Unitar/ KG"));
            ed.grid->setCurrentCell(0, DL::Denumire);
            QCOMPARE(ed.grid->caption(DL::PretUnitar), QStringLiteral("Pret Unitar/ BUC"));
        });
    }

    // A line the database refuses (the position of another line of the delivery) is reported in
    // the common database's text for the error's number, under "EROARE"; nothing is stored.
    void dataErrorInCommonText_data() { tarvix::test::addEngineRows(); }
    void dataErrorInCommonText()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DeliveryEditor ed(engine);
            QVERIFY(ed.open(EditorMode::Modify));
            QVERIFY(tarvix::test::enterIntoCell(*ed.grid, 2, DL::Pozitia, QStringLiteral("1")));
            QVERIFY(tarvix::test::enterIntoCell(*ed.grid, 2, DL::CodMaPf, QStringLiteral("PF-2")));
            QVERIFY(tarvix::test::enterIntoCell(*ed.grid, 2, DL::CantitateSupl, QStringLiteral("2")));
            MessageBox::clearLog();
            QVERIFY(!ed.grid->commitEdits());
            QCOMPARE(MessageBox::log().size(), 1);
            const QString shown = MessageBox::log().first().text;
            QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
            const QString number = shown.section(QStringLiteral("\r\n"), 0, 0).section(QLatin1Char(' '), 2);
            const QString message =
                ed.f.common
                    .scalar(QStringLiteral("SELECT Mesaj FROM Mesaje_Erori WHERE Cod_Eroare = ?"), {number.toInt()})
                    .toString();
            QVERIFY2(!message.isEmpty(), qPrintable(shown));
            QVERIFY2(shown.startsWith(QStringLiteral("Eroare nr: ") + number + QStringLiteral("\r\nDescriere Eroare: ")
                                      + message),
                     qPrintable(shown));
            ed.grid->cancelRowChanges();
            QCOMPARE(ed.f.deliveryLines(), 2);
        });
    }

    // A new delivery whose header cannot be stored (no number) keeps the focus in the header
    // when its lines are entered, with the failure reported.
    void headerFailsOnEnteringLines_data() { tarvix::test::addEngineRows(); }
    void headerFailsOnEnteringLines()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            DeliveryEditor ed(engine);
            QVERIFY(ed.open(EditorMode::Add, {}));
            ed.window->show();
            ed.window->activateWindow();
            ed.box("GEN_TXT_DocumentData")->setText(QStringLiteral("20.03.2024"));
            ed.focusLines();
            QVERIFY(ed.lastMessage().startsWith(QStringLiteral("Eroare : ")));
            QCOMPARE(ed.window->focusWidget(), ed.box("GEN_TXT_DocumentNumar"));
            QCOMPARE(ed.f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Antet")).toInt(), 1);
            MessageBox::installScript({{MessageBox::Answer::Yes, QString()}});
        });
    }
};

QTEST_MAIN(TestFrmIesiri)
#include "tst_frm_iesiri.moc"
