#include "InvoiceHeaderFixture.h"
#include "InvoiceLinesFixture.h"

#include "support/BoxTyping.h"
#include "support/Click.h"
#include "support/ShownTexts.h"

#include "invoices/Frm_Factura_Export.h"
#include "invoices/logic/InvoiceModels.h"
#include "invoices/logic/InvoiceTakeOver.h"

#include "core/DisplayFormat.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/VbColor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace tarvix;
using tarvix::test::TestServer;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

// A new invoice is opened without a key, while Modify and View pass one. The result is null when
// the window that opens is of another type.
Frm_Factura_Export* openHeader(EditorMode mode, const std::optional<db::ExportInvoiceKey>& key = {},
                               const QString& model = {})
{
    return qobject_cast<Frm_Factura_Export*>(
        WindowRegistry::instance().open(invoices::ExportInvoiceHeaderRequest{mode, key, model}));
}

// The name must match the object name and the control must be of this type; findChild returns null
// otherwise, and callers use the result directly. The same holds for the two helpers below.
QLineEdit* headerLine(const QWidget* w, const char* name)
{
    return w->findChild<QLineEdit*>(QString::fromLatin1(name));
}
QPlainTextEdit* headerText(const QWidget* w, const char* name)
{
    return w->findChild<QPlainTextEdit*>(QString::fromLatin1(name));
}
ui::LookupCombo* headerCombo(const QWidget* w, const char* name)
{
    return w->findChild<ui::LookupCombo*>(QString::fromLatin1(name));
}

// Fills the required controls of a new invoice that the opening leaves empty.
void fillRequired(QWidget* header)
{
    test::typeIntoBox(headerLine(header, "TXT_DocumentNumar"), QStringLiteral("E-1"));
    test::typeIntoBox(headerLine(header, "TXT_Curs"), test::typedNumber(QStringLiteral("4.9750")));
    test::typeIntoBox(headerLine(header, "TXT_CondLivrareLoc"), QStringLiteral("Constanta"));
    headerText(header, "TXT_Destinatar")->setPlainText(QStringLiteral("CLIENT GMBH\nHamburg"));
    // A failing QVERIFY returns from this helper only, not from the test, so callers have to ask
    // QTest::currentTestFailed() right after the call.
    QVERIFY(test::chooseInBox(headerCombo(header, "CMB_FelExp"), QStringLiteral("EX1")));
    QVERIFY(test::chooseInBox(headerCombo(header, "CMB_Moneda"), QStringLiteral("EUR")));
    QVERIFY(test::chooseInBox(headerCombo(header, "CMB_CondLivrare"), QStringLiteral("EXW")));
}

// The control's type decides what empty means: both kinds of text box get the given text, which
// may be a blank, while a combo ignores that text and gets a null value. A name that isn't found
// changes nothing.
void emptyControl(QWidget* header, const QString& name, const QString& with)
{
    QWidget* control = header->findChild<QWidget*>(name);
    if (auto* box = qobject_cast<QLineEdit*>(control))
        box->setText(with);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
        text->setPlainText(with);
    else if (auto* combo = qobject_cast<ui::LookupCombo*>(control))
        combo->setValue(QVariant());
}

void addPartners(const db::Database& firm)
{
    // As the partner editor stores them: a box left empty is Null.
    firm.exec(QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener, Adresa_Partener, CodPostal_Partener, "
                             "Oras_Partener, Tara_Partener, Tel_Partener, Fax_Partener, Persoana_Contact, VAT_No) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {"P1", "CLIENT GMBH", QVariant(), "20095", "Hamburg", "Germania", "+49 40 1", QVariant(), "Hans", "DE123",
               "P2", "FARA TVA", "Str. 1", QVariant(), "Viena", "Austria", QVariant(), QVariant(), QVariant(),
               QVariant()});
}

// The data slots loop over this list, so an engine added here adds rows to each test that uses it.
QList<db::Engine> headerEngines()
{
    return {db::Engine::Sqlite, db::Engine::Postgres};
}

} // namespace

// The export invoice header: how a new invoice starts, the required controls, the blocks it
// fills and how it stores.
class TestInvoiceHeader : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        MessageBox::installScript();
        test::InvoiceLinesStandIn::received().clear();
        test::InvoiceTakeOverStandIn::received().clear();
    }
    // Replaces a script that still holds answers, such as the No queued in refusedStore, so they
    // can't reach the next test.
    void cleanup() { MessageBox::installScript(); }

    // A blank new invoice: no number, today's date, to be paid, the firm's fiscal code, the
    // five-line seller block and the firm's standard text (its empty first lines left out).
    void newBlankInvoice_data()
    {
        QTest::addColumn<db::Engine>("engine");
        for (const db::Engine engine : headerEngines())
            QTest::newRow(TestServer::engineName(engine).toUtf8()) << engine;
    }
    void newBlankInvoice()
    {
        TARVIX_ENGINE();
        test::InvoiceFirm f(engine);
        // The folders come first because the text file is written into them, and the file has to
        // exist before the header opens and reads it.
        invoices::ensureInvoiceFolders();
        // Of these five lines the first two are dropped on opening, since a single blank counts as
        // empty there. The empty line between the two texts stays, which gives "Plata in 30 zile",
        // an empty line and "Multumim".
        invoices::writeTextLines(*invoices::standardTextPath(QStringLiteral("RO100")),
                                 {QString(), QStringLiteral(" "), QStringLiteral("Plata in 30 zile"), QString(),
                                  QStringLiteral("Multumim")},
                                 CodePage::windows1250());
        Frm_Factura_Export* header = openHeader(EditorMode::Add);
        QVERIFY(header);
        QCOMPARE(headerLine(header, "TXT_DocumentNumar")->text(), QString());
        QCOMPARE(headerLine(header, "TXT_DocumentData")->text(), DisplayFormat::shortDate(QDate::currentDate()));
        QVERIFY(header->findChild<QCheckBox*>(QStringLiteral("CHK_Incasare"))->isChecked());
        QCOMPARE(headerLine(header, "TXT_CF")->text(), QStringLiteral("RO100"));
        // Spacing is part of the comparison: two blanks stand before the country, and phone and
        // fax share the last line.
        QCOMPARE(headerText(header, "TXT_Vanzator")->toPlainText(),
                 QStringLiteral("EXPORTATOR SRL\nStr. Portului 4\n900100 - Constanta,  Romania\nNr.Reg.Com: J13/1/2000\n"
                                "Telefon / Fax: 0241-1 / 0241-2"));
        QCOMPARE(headerText(header, "TXT_Text_Standard")->toPlainText(), QStringLiteral("Plata in 30 zile\n\nMultumim"));
        // The caption is read as a property, so the lookup doesn't depend on the button's class.
        // It varies with the mode: modifyAndView expects "Introducere - Modificare" from the same
        // button.
        QCOMPARE(header->findChild<QWidget*>(QStringLiteral("CmdUpdate"))->property("text").toString(),
                 QStringLiteral("Introducere Marfuri - MANUAL"));
    }

    // The line buttons check the required controls in their order and name every empty one in
    // one message, by the label the window shows for it; nothing is stored then. All filled, the
    // header is stored with its lines' key and the lines window gets that key.
    void requiredControls_data()
    {
        QTest::addColumn<db::Engine>("engine");
        // Names of the controls to empty, the text they get instead, and the labels expected in
        // the message. The labels follow the order in which the window checks, not the order of
        // emptying.
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QStringList>("labels");
        for (const db::Engine engine : headerEngines()) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " none") << engine << QStringList{} << "" << QStringList{};
            // The currency is emptied first, yet the message has to name "Curs" before "Moneda".
            QTest::newRow(name + " rate and currency")
                << engine << QStringList{"CMB_Moneda", "TXT_Curs"} << "" << QStringList{"Curs", "Moneda"};
            QTest::newRow(name + " place") << engine << QStringList{"TXT_CondLivrareLoc"} << ""
                                           << QStringList{"Conditie livrare (Incoterms) - loc"};
            // A single blank in the consignee box has to count as empty.
            QTest::newRow(name + " consignee blank")
                << engine << QStringList{"TXT_Destinatar"} << " " << QStringList{"Destinatar (nume si adresa)"};
            // Again the order is turned round: the date is emptied first but reported after the
            // seller.
            QTest::newRow(name + " seller and date")
                << engine << QStringList{"TXT_DocumentData", "TXT_Vanzator"} << ""
                << QStringList{"Expeditor / Vanzator", "Data"};
            QTest::newRow(name + " date") << engine << QStringList{"TXT_DocumentData"} << "" << QStringList{"Data"};
            QTest::newRow(name + " number") << engine << QStringList{"TXT_DocumentNumar"} << "" << QStringList{"Numar"};
            QTest::newRow(name + " operation") << engine << QStringList{"CMB_FelExp"} << "" << QStringList{"Fel Exp"};
            QTest::newRow(name + " currency") << engine << QStringList{"CMB_Moneda"} << "" << QStringList{"Moneda"};
            QTest::newRow(name + " term") << engine << QStringList{"CMB_CondLivrare"} << ""
                                          << QStringList{"Conditie livrare (Incoterms)"};
        }
    }
    void requiredControls()
    {
        TARVIX_ENGINE();
        QFETCH(QStringList, emptied);
        QFETCH(QString, with);
        QFETCH(QStringList, labels);
        test::InvoiceFirm f(engine);
        WindowRegistry::instance().registerWindow<test::InvoiceLinesStandIn>();
        Frm_Factura_Export* header = openHeader(EditorMode::Add);
        fillRequired(header);
        // Going on with a half-filled header would only add a second, misleading failure.
        if (QTest::currentTestFailed())
            return;
        // Emptying comes after a complete fill, so the listed controls are the only ones missing.
        for (const QString& name : emptied)
            emptyControl(header, name, with);
        // Messages raised while filling must not count; from here on the log holds only what the
        // click causes.
        MessageBox::clearLog();
        test::click(header, QStringLiteral("CmdUpdate"));

        // No test step types the date, so the key relies on the current date that a new invoice
        // starts with.
        const db::ExportInvoiceKey key{QStringLiteral("E-1"), QDate::currentDate()};
        if (!labels.isEmpty()) {
            QStringList lines;
            for (const QString& label : labels)
                lines << label + QStringLiteral("  -  Obligatoriu de completat !");
            // A list of one text also proves that a single message was shown. For "rate and
            // currency" it holds two lines, the one for "Curs" and the one for "Moneda", joined by
            // a carriage return and line feed.
            QCOMPARE(test::shownTexts(), QStringList{lines.join(QStringLiteral("\r\n"))});
            QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
            // A refused click must leave no trace: no lines window was asked for and the header
            // table is still empty.
            QVERIFY(test::InvoiceLinesStandIn::received().isEmpty());
            QCOMPARE(f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Factura_Export_Antet")).toInt(), 0);
            return;
        }
        QCOMPARE(test::shownTexts(), QStringList{});
        QCOMPARE(test::InvoiceLinesStandIn::received().size(), 1);
        QCOMPARE(test::InvoiceLinesStandIn::received().first().key, key);
        QVERIFY(!test::InvoiceLinesStandIn::received().first().viewOnly);
        // Compared as decimals, so the trailing zero of the typed 4.9750 doesn't matter.
        QCOMPARE(Decimal::fromVariant(f.stored(key, QStringLiteral("Curs_Schimb"))), Decimal::fromString(QStringLiteral("4.975")));
        // The box separates lines with a line feed alone, while the column stores a carriage
        // return and line feed.
        QCOMPARE(f.stored(key, QStringLiteral("Destinatar")).toString(), QStringLiteral("CLIENT GMBH\r\nHamburg"));
        QCOMPARE(f.stored(key, QStringLiteral("SeIncaseaza")).toInt(), 1);
        QCOMPARE(f.stored(key, QStringLiteral("Inchisa")).toInt(), 0);
        // Nothing in the test enters these two values; both come from the firm's fiscal code.
        QCOMPARE(f.stored(key, QStringLiteral("Cod_Vanzator")).toString(), QStringLiteral("RO100"));
        QCOMPARE(f.stored(key, QStringLiteral("VAT_No_Vanzator")).toString(), QStringLiteral("RO100"));
    }

    // Leaving a party's code box fills an empty party block (a Null column gives no line) and,
    // when the partner has one, its VAT number; a filled block stays as it is.
    void partnerBlocks_data()
    {
        // "before" is what the party block holds when the code is chosen, "block" and "vat" what
        // both boxes must hold afterwards.
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("vatBox");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("vat");
        for (const db::Engine engine : headerEngines()) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            // P1 has no address and no fax, so the post code follows the name directly and no
            // empty line appears. The VAT number goes to its own box and isn't part of the block.
            QTest::newRow(name + " buyer") << engine << "TXT_Cumparator" << "TXT_VAT_Cumparator" << "CMB_CodCumparator"
                                           << "P1" << "" << "CLIENT GMBH\n20095\nHamburg\nGermania\n+49 40 1\nHans"
                                           << "DE123";
            // Block and VAT number are decided separately: the handwritten block stays, but
            // "vechi" still gives way to "DE123".
            QTest::newRow(name + " buyer filled") << engine << "TXT_Cumparator" << "TXT_VAT_Cumparator"
                                                  << "CMB_CodCumparator" << "P1" << "Scris de mana"
                                                  << "Scris de mana" << "DE123";
            // P2 has no VAT number, so the old one must stay instead of being cleared.
            QTest::newRow(name + " consignee without VAT")
                << engine << "TXT_Destinatar" << "TXT_VAT_Destinatar" << "CMB_CodDestinatar" << "P2" << ""
                << "FARA TVA\nStr. 1\nViena\nAustria" << "vechi";
        }
    }
    void partnerBlocks()
    {
        TARVIX_ENGINE();
        QFETCH(QString, box);
        QFETCH(QString, vatBox);
        QFETCH(QString, combo);
        QFETCH(QString, partner);
        QFETCH(QString, before);
        QFETCH(QString, block);
        QFETCH(QString, vat);
        test::InvoiceFirm f(engine);
        addPartners(f.firm);
        Frm_Factura_Export* header = openHeader(EditorMode::Add);
        header->show();
        // Focus changes are only reliable in an active window, and the fill under test hangs on
        // leaving a box.
        QVERIFY(QTest::qWaitForWindowActive(header));
        header->findChild<QPlainTextEdit*>(box)->setPlainText(before);
        // Every row starts with this old number, which tells a replaced VAT number from an
        // untouched one.
        header->findChild<QLineEdit*>(vatBox)->setText(QStringLiteral("vechi"));
        auto* code = header->findChild<ui::LookupCombo*>(combo);
        // The code box needs the focus before it can lose it. No later step here moves the focus,
        // so the checks rely on chooseInBox to leave the box.
        code->setFocus();
        QVERIFY(test::chooseInBox(code, partner));
        QCOMPARE(header->findChild<QPlainTextEdit*>(box)->toPlainText(), block);
        QCOMPARE(header->findChild<QLineEdit*>(vatBox)->text(), vat);
    }

    // Leaving "Se incaseaza" unticked fills the empty payment and buyer boxes with the three
    // lines of a free delivery; boxes that hold text keep it, and ticking again removes nothing.
    void freeDelivery_data()
    {
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("buyer");
        QTest::newRow("both empty") << "" << "";
        QTest::newRow("buyer filled") << "" << "CLIENT";
        // A blank payment box counts as empty and is overwritten, while the filled buyer box keeps
        // its text.
        QTest::newRow("payment blank") << " " << "CLIENT";
    }
    void freeDelivery()
    {
        QFETCH(QString, payment);
        QFETCH(QString, buyer);
        test::InvoiceFirm f(db::Engine::Sqlite);
        Frm_Factura_Export* header = openHeader(EditorMode::Add);
        header->show();
        QVERIFY(QTest::qWaitForWindowActive(header));
        headerText(header, "TXT_InfoPlata")->setPlainText(payment);
        headerText(header, "TXT_Cumparator")->setPlainText(buyer);
        auto* paid = header->findChild<QCheckBox*>(QStringLiteral("CHK_Incasare"));
        // Space toggles the check box only while it has the focus, and the Tab that follows is
        // what leaves it and starts the fill.
        paid->setFocus();
        QTest::keyClick(paid, Qt::Key_Space);
        QVERIFY(!paid->isChecked());
        QTest::keyClick(paid, Qt::Key_Tab);
        const QString free = QStringLiteral("NO PAYMENT\nFREE DELIVERY\nVALUE FOR CUSTOMS PURPOSE ONLY");
        // The payment box is empty or blank in all three rows, so the same text is expected each
        // time; the buyer's result depends on whether it started empty.
        QCOMPARE(headerText(header, "TXT_InfoPlata")->toPlainText(), free);
        QCOMPARE(headerText(header, "TXT_Cumparator")->toPlainText(), buyer.isEmpty() ? free : buyer);
    }

    // Enter moves on in the single-line boxes, the code boxes and the check box, in the
    // window's focus order; in a multi-line box it starts a new line.
    void enterMovesOn_data()
    {
        // The control that gets the Enter key and the one that must have the focus afterwards;
        // equal names mean that the focus stays.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("last amount to the VAT number") << "TXT_Suma_4" << "TXT_CF";
        QTest::newRow("term to its place") << "CMB_CondLivrare" << "TXT_CondLivrareLoc";
        QTest::newRow("place to the information") << "TXT_CondLivrareLoc" << "TXT_InfoLivrare";
        QTest::newRow("paid to the number") << "CHK_Incasare" << "TXT_DocumentNumar";
        // The seller block is the multi-line case, where Enter edits the text; the row after it
        // covers a single-line box that Enter doesn't leave.
        QTest::newRow("multi-line stays") << "TXT_Vanzator" << "TXT_Vanzator";
        QTest::newRow("VAT number stays") << "TXT_CF" << "TXT_CF";
    }
    void enterMovesOn()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        test::InvoiceFirm f(db::Engine::Sqlite);
        Frm_Factura_Export* header = openHeader(EditorMode::Add);
        header->show();
        QVERIFY(QTest::qWaitForWindowActive(header));
        QWidget* start = header->findChild<QWidget*>(from);
        start->setFocus();
        // Counted before the key press, since the last check needs the difference.
        const int lines = headerText(header, "TXT_Vanzator")->blockCount();
        QTest::keyClick(start, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
        // Staying in the box isn't enough here: Enter must also have added a line, so the
        // five-line seller block grows to six.
        if (from == QLatin1String("TXT_Vanzator"))
            QCOMPARE(headerText(header, "TXT_Vanzator")->blockCount(), lines + 1);
    }

    // The field that has the focus is marked and a text field selects its text; the check box
    // goes back to the window's background, the other fields to white; the seller's VAT number
    // and the standard text are never marked.
    void focusMarking()
    {
        test::InvoiceFirm f(db::Engine::Sqlite);
        Frm_Factura_Export* header = openHeader(EditorMode::Add);
        header->show();
        QVERIFY(QTest::qWaitForWindowActive(header));
        // Style sheets are compared as exact text, so the blank after the colon and the closing
        // semicolon have to match what the window sets.
        const QString marked = QStringLiteral("background-color: %1;").arg(ui::vbColor(0x00FFFFC0).name());
        QWidget* paid = header->findChild<QWidget*>(QStringLiteral("CHK_Incasare"));
        // Nothing has set the focus yet, so this also checks that a header opens with the focus on
        // the check box.
        QCOMPARE(QApplication::focusWidget(), paid);
        QCOMPARE(paid->styleSheet(), marked);
        headerLine(header, "TXT_Nume")->setText(QStringLiteral("Ion Pop"));
        headerLine(header, "TXT_Nume")->setFocus();
        // Lets queued events run before the styles are read, so a marking that is applied late
        // still counts.
        QCoreApplication::processEvents();
        // Losing the focus clears the check box's style sheet altogether, whereas a text box gets
        // an explicit white further down.
        QCOMPARE(paid->styleSheet(), QString());
        QCOMPARE(headerLine(header, "TXT_Nume")->styleSheet(), marked);
        QCOMPARE(headerLine(header, "TXT_Nume")->selectedText(), QStringLiteral("Ion Pop"));
        headerCombo(header, "CMB_Moneda")->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(headerLine(header, "TXT_Nume")->styleSheet(), QStringLiteral("background-color: white;"));
        QCOMPARE(headerCombo(header, "CMB_Moneda")->styleSheet(), marked);
        // Even with the focus these two boxes keep an empty style sheet: they are neither marked
        // nor set to white afterwards.
        for (const char* never : {"TXT_CF", "TXT_VAT_Cumparator"}) {
            headerLine(header, never)->setFocus();
            QCoreApplication::processEvents();
            QCOMPARE(headerLine(header, never)->styleSheet(), QString());
        }
    }

    // "Lista  DVOT-uri" appends the declarations of the goods the invoice carries to the
    // comments: an empty box starts with one blank, a second press appends again; the date is
    // read once in the user's notation, a text that is no date refused, and without the
    // invoice's number the user is told that it is required.
    void declarationList_data()
    {
        QTest::addColumn<db::Engine>("engine");
        for (const db::Engine engine : headerEngines())
            QTest::newRow(TestServer::engineName(engine).toUtf8()) << engine;
    }
    void declarationList()
    {
        TARVIX_ENGINE();
        test::InvoiceLinesFixture f(engine);
        // This test uses the lines fixture instead of InvoiceFirm and registers the header windows
        // itself, before the first one is opened.
        registerExportInvoiceWindows(WindowRegistry::instance());
        const db::ExportInvoiceKey key = test::InvoiceLinesFixture::invoiceKey();
        // The invoice has to exist before lines are generated for it from the second delivery; the
        // declarations in the list come from those goods.
        TARVIX_DB(f.makeWorkedInvoice());
        TARVIX_DB(invoices::generateInvoiceLines(f.firm, key, {test::InvoiceLinesFixture::secondDelivery()}));
        Frm_Factura_Export* header = openHeader(EditorMode::Modify, key);
        QVERIFY(header);
        test::click(header, QStringLiteral("CmdListaDVOT"));
        test::click(header, QStringLiteral("CmdListaDVOT"));
        // Each press adds this text with its leading line feed. From an empty box two presses give
        // a blank followed by the same line twice, so the second press doesn't replace or merge
        // the first.
        const QString list = QStringLiteral("\nDVOT-uri: DV-IMP-EUR din 01.03.2024, DV-IMP-USD din 01.03.2024");
        QCOMPARE(headerText(header, "TXT_AlteComentarii")->toPlainText(), QStringLiteral(" ") + list + list);
        test::typeIntoBox(headerLine(header, "TXT_DocumentData"), QStringLiteral("31.02.zz"));
        // Clearing the log after typing leaves only what the button reports about the date.
        MessageBox::clearLog();
        test::click(header, QStringLiteral("CmdListaDVOT"));
        QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("Data : data nu este valida")});
        // The refused date must leave the comments as they were after the second press.
        QCOMPARE(headerText(header, "TXT_AlteComentarii")->toPlainText(), QStringLiteral(" ") + list + list);
        // Without the invoice's number there is no list: the user is told, nothing is added.
        headerLine(header, "TXT_DocumentNumar")->clear();
        MessageBox::clearLog();
        test::click(header, QStringLiteral("CmdListaDVOT"));
        // The date box isn't refilled after the refused text, yet the only message expected is the
        // one about the number.
        QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("Numar  -  Obligatoriu de completat !")});
        QCOMPARE(headerText(header, "TXT_AlteComentarii")->toPlainText(), QStringLiteral(" ") + list + list);
    }

    // A header the database refuses (a number and date already used) is reported; closing
    // asks, and the window stays unless the user leaves it unsaved.
    void refusedStore_data()
    {
        QTest::addColumn<db::Engine>("engine");
        for (const db::Engine engine : headerEngines())
            QTest::newRow(TestServer::engineName(engine).toUtf8()) << engine;
    }
    void refusedStore()
    {
        TARVIX_ENGINE();
        test::InvoiceFirm f(engine);
        // Takes the very key the new header will have: fillRequired types "E-1" and the opening
        // sets the current date.
        f.addInvoice(QStringLiteral("E-1"), QDate::currentDate());
        Frm_Factura_Export* header = openHeader(EditorMode::Add);
        fillRequired(header);
        if (QTest::currentTestFailed())
            return;
        // A date typed that is no date is refused before anything is stored.
        test::typeIntoBox(headerLine(header, "TXT_DVData"), QStringLiteral("32.13.2024"));
        MessageBox::clearLog();
        test::click(header, QStringLiteral("CmdUpdate1"));
        // The key is already taken at this point too, but only the date is reported, which shows
        // that the header never got as far as the database.
        QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("DVE Data : data nu este valida")});
        // An empty DVE date is allowed, so the next click gets past the date check and meets the
        // duplicate key.
        headerLine(header, "TXT_DVData")->clear();
        MessageBox::clearLog();
        test::click(header, QStringLiteral("CmdUpdate1"));
        QCOMPARE(test::shownTexts().size(), 1);
        // Only the prefix is compared; the rest of the message is left open.
        QVERIFY(test::shownTexts().first().startsWith(QStringLiteral("Eroare : ")));
        // Queues No for the question asked on closing. The window then stays open, closeAndForget
        // returns false and the header pointer can still be used below.
        MessageBox::installScript({{MessageBox::Answer::No, {}}});
        QVERIFY(!test::closeAndForget(header));
        QVERIFY(test::shownTexts().last().endsWith(QStringLiteral("Factura nu a putut fi salvata. Inchideti fara salvare?")));
        // The new number ends the clash, so closing now stores the header under "E-2".
        test::typeIntoBox(headerLine(header, "TXT_DocumentNumar"), QStringLiteral("E-2"));
        QVERIFY(test::closeAndForget(header));
        QCOMPARE(f.count(QStringLiteral("Factura_Export_Antet"), {QStringLiteral("E-2"), QDate::currentDate()}), 1);
    }

    // Closing a new invoice stores it without the required check when it has a number, and
    // stores nothing without one.
    void closingStoresNewInvoice_data()
    {
        QTest::addColumn<db::Engine>("engine");
        // An empty number is the case in which closing has nothing to store.
        QTest::addColumn<QString>("number");
        for (const db::Engine engine : headerEngines()) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " numbered") << engine << "E-3";
            QTest::newRow(name + " no number") << engine << "";
        }
    }
    void closingStoresNewInvoice()
    {
        TARVIX_ENGINE();
        QFETCH(QString, number);
        test::InvoiceFirm f(engine);
        Frm_Factura_Export* header = openHeader(EditorMode::Add);
        // The number is the only thing typed. Rate, currency and consignee stay empty, which the
        // line buttons would refuse.
        test::typeIntoBox(headerLine(header, "TXT_DocumentNumar"), number);
        MessageBox::clearLog();
        QVERIFY(test::closeAndForget(header));
        QCOMPARE(test::shownTexts(), QStringList{});
        // The fixture adds no invoice of its own, so counting the whole table is enough: one row
        // with a number, none without.
        QCOMPARE(f.firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Factura_Export_Antet")).toInt(), number.isEmpty() ? 0 : 1);
        // Without a number there is no row to read. With one, the seller block set on opening must
        // be stored as shown, with carriage returns added to its line ends.
        if (!number.isEmpty())
            QCOMPARE(f.stored({number, QDate::currentDate()}, QStringLiteral("Vanzator")).toString(),
                     QStringLiteral("EXPORTATOR SRL\r\nStr. Portului 4\r\n900100 - Constanta,  Romania\r\n"
                                    "Nr.Reg.Com: J13/1/2000\r\nTelefon / Fax: 0241-1 / 0241-2"));
    }

    // A number changed in modify mode re-keys the invoice, and its lines go with it.
    void keyChangeTakesLines_data()
    {
        QTest::addColumn<db::Engine>("engine");
        for (const db::Engine engine : headerEngines())
            QTest::newRow(TestServer::engineName(engine).toUtf8()) << engine;
    }
    void keyChangeTakesLines()
    {
        TARVIX_ENGINE();
        test::InvoiceFirm f(engine);
        const db::ExportInvoiceKey old = f.addInvoice(QStringLiteral("E-5"), QDate(2024, 3, 1));
        // Two lines under the old key make it visible whether all of them move with the header.
        f.addLine(old, 1);
        f.addLine(old, 2);
        Frm_Factura_Export* header = openHeader(EditorMode::Modify, old);
        test::typeIntoBox(headerLine(header, "TXT_DocumentNumar"), QStringLiteral("E-6"));
        MessageBox::clearLog();
        test::click(header, QStringLiteral("CmdUpdate1"));
        QCOMPARE(test::shownTexts(), QStringList{});
        // Only the number was typed, so the new key keeps the date 2024-03-01.
        const db::ExportInvoiceKey renamed{QStringLiteral("E-6"), QDate(2024, 3, 1)};
        // Both tables are checked under both keys: lines left under the old one would belong to no
        // invoice, and a header left there would mean a copy instead of a rename.
        QCOMPARE(f.count(QStringLiteral("Factura_Export_Antet"), old), 0);
        QCOMPARE(f.count(QStringLiteral("Factura_Export_Continut"), old), 0);
        QCOMPARE(f.count(QStringLiteral("Factura_Export_Antet"), renamed), 1);
        QCOMPARE(f.count(QStringLiteral("Factura_Export_Continut"), renamed), 2);
    }

    // Modify shows the current firm's fiscal code as the seller's VAT number and stores it;
    // the standard text is the firm's only when changed while editing, never by viewing. View
    // says "Doar Vizualizare" and opens the lines for viewing; the take-over is not offered.
    void modifyAndView_data()
    {
        QTest::addColumn<db::Engine>("engine");
        for (const db::Engine engine : headerEngines())
            QTest::newRow(TestServer::engineName(engine).toUtf8()) << engine;
    }
    void modifyAndView()
    {
        TARVIX_ENGINE();
        test::InvoiceFirm f(engine);
        WindowRegistry::instance().registerWindow<test::InvoiceLinesStandIn>();
        WindowRegistry::instance().registerWindow<test::InvoiceTakeOverStandIn>();
        // The stored values differ from the firm's on purpose: "RO999" shows whether "RO100"
        // replaces it, and the old invoice's text must not find its way into the firm's file.
        const db::ExportInvoiceKey key = f.addInvoice(
            QStringLiteral("E-5"), QDate(2024, 3, 1),
            {{QStringLiteral("VAT_No_Vanzator"), QStringLiteral("RO999")},
             {QStringLiteral("Text_Standard"), QStringLiteral("Textul facturii vechi")}});
        invoices::ensureInvoiceFolders();
        // Nothing creates this file beforehand, so its mere existence later tells whether a window
        // wrote the standard text.
        const QString standard = *invoices::standardTextPath(QStringLiteral("RO100"));

        Frm_Factura_Export* viewed = openHeader(EditorMode::View, key);
        // isVisibleTo asks whether the button would show if the window did, so the header need not
        // be on screen.
        QVERIFY(!viewed->findChild<QWidget*>(QStringLiteral("CmdPreluare"))->isVisibleTo(viewed));
        MessageBox::clearLog();
        test::click(viewed, QStringLiteral("CmdUpdate"));
        QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("Doar Vizualizare")});
        QCOMPARE(test::InvoiceLinesStandIn::received().size(), 1);
        QVERIFY(test::InvoiceLinesStandIn::received().first().viewOnly);
        QCOMPARE(test::InvoiceLinesStandIn::received().first().key, key);
        QVERIFY(test::closeAndForget(viewed));
        // Closing the viewed invoice must not save its old text as the firm's standard.
        QVERIFY(!QFile::exists(standard));

        Frm_Factura_Export* modified = openHeader(EditorMode::Modify, key);
        QCOMPARE(headerLine(modified, "TXT_CF")->text(), QStringLiteral("RO100"));
        QCOMPARE(modified->findChild<QWidget*>(QStringLiteral("CmdUpdate"))->property("text").toString(),
                 QStringLiteral("Introducere - Modificare"));
        test::click(modified, QStringLiteral("CmdPreluare"));
        QCOMPARE(test::InvoiceTakeOverStandIn::received().size(), 1);
        QCOMPARE(test::InvoiceTakeOverStandIn::received().first().key, key);
        // Read while the window is still open, so it is the take-over click that stored the
        // header, not the closing.
        QCOMPARE(f.stored(key, QStringLiteral("VAT_No_Vanzator")).toString(), QStringLiteral("RO100"));
        QVERIFY(test::closeAndForget(modified));
        // Opening for changes isn't enough either: the text itself was not touched, so there is
        // still no file.
        QVERIFY(!QFile::exists(standard));

        // The earlier window is closed and forgotten, so this opens a fresh one on the same
        // invoice.
        modified = openHeader(EditorMode::Modify, key);
        headerText(modified, "TXT_Text_Standard")->setPlainText(QStringLiteral("Text nou\nrandul 2"));
        QVERIFY(test::closeAndForget(modified));
        // The edited text goes to two places: the firm's file as separate lines in the
        // Windows-1250 code page, and the invoice's own column as one text with carriage returns
        // and line feeds.
        QCOMPARE(invoices::readTextLines(standard, CodePage::windows1250()),
                 (QStringList{QStringLiteral("Text nou"), QStringLiteral("randul 2")}));
        QCOMPARE(f.stored(key, QStringLiteral("Text_Standard")).toString(), QStringLiteral("Text nou\r\nrandul 2"));
    }
};

QTEST_MAIN(TestInvoiceHeader)
#include "tst_invoiceheader.moc"
