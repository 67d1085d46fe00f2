#include "InvoiceHeaderFixture.h"

#include "support/BoxTyping.h"
#include "support/Click.h"
#include "support/ShownTexts.h"

#include "invoices/Frm_Factura_Export.h"
#include "invoices/Frm_Modele.h"
#include "invoices/logic/DeclarationOfOrigin.h"
#include "invoices/logic/InvoiceModels.h"

#include "core/AppPaths.h"
#include "session/InstallationData.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace tarvix;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

QByteArray modelFileBytes(const QString& name)
{
    QFile file(QDir(invoices::invoiceModelsFolder()).filePath(name + QStringLiteral(".txt")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QComboBox* pickerList(const QWidget* picker)
{
    return picker->findChild<QComboBox*>(QStringLiteral("CMB_modele"));
}

// The invoice header a picker's "OK" opened.
Frm_Factura_Export* pickedHeader()
{
    return qobject_cast<Frm_Factura_Export*>(WindowRegistry::instance().find(QStringLiteral("Frm_Factura_Export")));
}

} // namespace

// Invoice models, the firm's standard text and the declarations of origin.
class TestInvoiceModels : public QObject {
    Q_OBJECT

private slots:
    void init() { MessageBox::installScript(); }
    void cleanup() { MessageBox::installScript(); }

    // A model's name is made fit to name a file inside Modele; what is left of nothing (or "|")
    // is the last invoice's model.
    void modelNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::newRow("dot and marks") << "Export.2024 A&B" << "Export_2024 A_B";
        QTest::newRow("empty") << "" << "_UltimaFactura";
        QTest::newRow("bar") << "|" << "_UltimaFactura";
        QTest::newRow("parent folder") << "../x" << "___x";
        QTest::newRow("standard texts folder") << "Standard/123" << "Standard_123";
        QTest::newRow("blanks only") << "   " << "_UltimaFactura";
        QTest::newRow("drive and question") << "C:model?" << "C_model_";
    }
    void modelNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        test::TempInstallation installation;
        invoices::ensureInvoiceFolders();
        QCOMPARE(invoices::cleanModelName(typed), name);
        const std::optional<QString> path = invoices::modelFilePath(invoices::cleanModelName(typed));
        QVERIFY(path);
        QCOMPARE(QFileInfo(*path).absolutePath(), QDir(invoices::invoiceModelsFolder()).absolutePath());
    }

    // Saved from the header under a typed name, a model is offered by the picker and a new
    // invoice from it has its values back, the two-line comments as two lines, but an empty
    // number, today's date and the firm's own standard text and fiscal code. A named model that
    // exists is replaced only after a Yes.
    void modelRoundTrip()
    {
        test::InvoiceFirm f(db::Engine::Sqlite);
        WindowRegistry::instance().registerWindow<test::InvoiceLinesStandIn>();
        invoices::ensureInvoiceFolders();
        invoices::writeStandardText(QStringLiteral("RO100"), QStringLiteral("Textul firmei"), CodePage::windows1250());
        auto* header = qobject_cast<Frm_Factura_Export*>(
            WindowRegistry::instance().open(invoices::ExportInvoiceHeaderRequest{EditorMode::Add, std::nullopt, {}}));
        test::typeIntoBox(header->findChild<QLineEdit*>(QStringLiteral("TXT_DocumentNumar")), QStringLiteral("E-9"));
        test::typeIntoBox(header->findChild<QLineEdit*>(QStringLiteral("TXT_Nume")), QStringLiteral("Ion=Pop"));
        header->findChild<QPlainTextEdit*>(QStringLiteral("TXT_AlteComentarii"))
            ->setPlainText(QStringLiteral("Linia unu\nLinia doi"));
        header->findChild<QPlainTextEdit*>(QStringLiteral("TXT_Text_Standard"))->setPlainText(QStringLiteral("Al modelului"));
        header->findChild<QCheckBox*>(QStringLiteral("CHK_Incasare"))->setChecked(false);
        header->findChild<QCheckBox*>(QStringLiteral("SaveModel"))->setChecked(true);
        MessageBox::installScript({{MessageBox::Answer::Ok, QStringLiteral("Export.2024 A&B")}});
        test::click(header, QStringLiteral("CmdUpdate")); // the required check stops it after the model
        const QByteArray saved = modelFileBytes(QStringLiteral("Export_2024 A_B"));
        QVERIFY(saved.contains("TXT_AlteComentarii=Linia unu|Linia doi\r\n"));
        QVERIFY(saved.contains("TXT_Nume=Ion=Pop\r\n"));
        QVERIFY(saved.contains("CHK_Incasare=0\r\n"));
        QVERIFY(saved.contains("TXT_DocumentNumar=E-9\r\n"));

        // Saved again under the same name: No keeps the file, Yes replaces it.
        test::typeIntoBox(header->findChild<QLineEdit*>(QStringLiteral("TXT_Nume")), QStringLiteral("Altul"));
        MessageBox::installScript({{MessageBox::Answer::Ok, QStringLiteral("Export.2024 A&B")}, {MessageBox::Answer::No, {}}});
        test::click(header, QStringLiteral("CmdUpdate"));
        QCOMPARE(test::shownTexts().at(1), QStringLiteral("Modelul Export_2024 A_B exista deja. Il inlocuiti?"));
        QCOMPARE(modelFileBytes(QStringLiteral("Export_2024 A_B")), saved);
        // Without a name the model is the last invoice's, replaced without a question.
        for (int time = 0; time < 2; ++time) {
            MessageBox::installScript({{MessageBox::Answer::Cancel, {}}});
            test::click(header, QStringLiteral("CmdUpdate"));
            QCOMPARE(test::shownTexts().size(), 2); // the name, then the first empty required control
            QVERIFY(modelFileBytes(QStringLiteral("_UltimaFactura")).contains("TXT_Nume=Altul\r\n"));
        }
        header->findChild<QLineEdit*>(QStringLiteral("TXT_DocumentNumar"))->clear();
        QVERIFY(test::closeAndForget(header));
        // The box changed while adding: closing made it the firm's text. The firm's text changes again.
        QCOMPARE(invoices::readStandardText(QStringLiteral("RO100"), CodePage::windows1250()),
                 QStringLiteral("Al modelului"));
        invoices::writeStandardText(QStringLiteral("RO100"), QStringLiteral("Textul firmei"), CodePage::windows1250());

        QFile(QDir(invoices::invoiceModelsFolder()).filePath(QStringLiteral("Nota.doc"))).open(QIODevice::WriteOnly);
        auto* picker = WindowRegistry::instance().open(invoices::InvoiceModelPickerRequest{});
        // Without a title bar, the picker stands framed in the middle of the screen, its list
        // beside its label.
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        QVERIFY(picker->windowFlags().testFlag(Qt::FramelessWindowHint));
        const auto* border = picker->findChild<QFrame*>(QStringLiteral("Chenar"));
        QVERIFY(border && border->isVisible() && border->geometry() == picker->rect() && border->lineWidth() > 0);
        const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY2((picker->frameGeometry().center() - middle).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(picker->x()).arg(picker->y())));
        const auto* label = picker->findChild<QLabel*>(QStringLiteral("Label1"));
        QCOMPARE(label->text(), QStringLiteral("Model Salvat *"));
        QVERIFY(label->isVisible() && label->geometry().right() < pickerList(picker)->geometry().left());
        QStringList entries;
        for (int i = 0; i < pickerList(picker)->count(); ++i)
            entries << pickerList(picker)->itemText(i);
        QCOMPARE(entries.first(), QStringLiteral("INTRODUCERE MANUALA"));
        entries.removeFirst();
        entries.sort();
        QCOMPARE(entries, (QStringList{"Export_2024 A_B", "Nota", "_UltimaFactura"}));
        pickerList(picker)->setCurrentText(QStringLiteral("Export_2024 A_B"));
        test::click(picker, QStringLiteral("CmdOK"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Modele")));
        Frm_Factura_Export* fromModel = pickedHeader();
        QVERIFY(fromModel);
        QCOMPARE(fromModel->findChild<QPlainTextEdit*>(QStringLiteral("TXT_AlteComentarii"))->toPlainText(),
                 QStringLiteral("Linia unu\nLinia doi"));
        QCOMPARE(fromModel->findChild<QLineEdit*>(QStringLiteral("TXT_Nume"))->text(), QStringLiteral("Ion=Pop"));
        QVERIFY(!fromModel->findChild<QCheckBox*>(QStringLiteral("CHK_Incasare"))->isChecked());
        QVERIFY(fromModel->findChild<QCheckBox*>(QStringLiteral("SaveModel"))->isChecked());
        QCOMPARE(fromModel->findChild<QLineEdit*>(QStringLiteral("TXT_DocumentNumar"))->text(), QString());
        QCOMPARE(fromModel->findChild<QPlainTextEdit*>(QStringLiteral("TXT_Text_Standard"))->toPlainText(),
                 QStringLiteral("Textul firmei"));
        QCOMPARE(fromModel->findChild<QLineEdit*>(QStringLiteral("TXT_CF"))->text(), QStringLiteral("RO100"));
        QVERIFY(test::closeAndForget(fromModel));

        // A document that is no text model starts a blank invoice.
        picker = WindowRegistry::instance().open(invoices::InvoiceModelPickerRequest{});
        pickerList(picker)->setCurrentText(QStringLiteral("Nota"));
        test::click(picker, QStringLiteral("CmdOK"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(pickedHeader()->findChild<QLineEdit*>(QStringLiteral("TXT_Nume"))->text(), QString());
        QVERIFY(test::closeAndForget(pickedHeader()));
        picker = WindowRegistry::instance().open(invoices::InvoiceModelPickerRequest{});
        test::click(picker, QStringLiteral("CmdRenunta"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!pickedHeader());
    }

    // A model saved for another firm does not bring its seller block: the new invoice gets the
    // firm's own block and fiscal code.
    void modelOfAnotherFirm()
    {
        test::InvoiceFirm f(db::Engine::Sqlite);
        invoices::ensureInvoiceFolders();
        invoices::writeInvoiceModel(*invoices::modelFilePath(QStringLiteral("Alta")),
                                    {{QStringLiteral("TXT_Vanzator"), QStringLiteral("ALTA FIRMA\r\nCluj")},
                                     {QStringLiteral("TXT_CF"), QStringLiteral("RO777")},
                                     {QStringLiteral("CHK_Incasare"), QString()},
                                     {QStringLiteral("TXT_Necunoscut"), QStringLiteral("x")}},
                                    CodePage::windows1250());
        auto* header = qobject_cast<Frm_Factura_Export*>(WindowRegistry::instance().open(
            invoices::ExportInvoiceHeaderRequest{EditorMode::Add, std::nullopt, QStringLiteral("Alta")}));
        QVERIFY(header->findChild<QPlainTextEdit*>(QStringLiteral("TXT_Vanzator"))->toPlainText().startsWith(
            QStringLiteral("EXPORTATOR SRL\n")));
        QCOMPARE(header->findChild<QLineEdit*>(QStringLiteral("TXT_CF"))->text(), QStringLiteral("RO100"));
        QVERIFY(header->findChild<QCheckBox*>(QStringLiteral("CHK_Incasare"))->isChecked());
    }

    // The declarations' file: lines of 1 to 29 characters name languages (blanks counted), the
    // second line after one is its declaration; every occurrence of the chosen language adds
    // its declaration, a trailing blank never matches, a file ending early adds nothing more.
    void declarationsOfOrigin_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("comments");
        QTest::addColumn<QString>("result");
        QTest::newRow("twice") << "Romana" << "" << "Declaratie romaneasca unu, de treizeci\nDeclaratie romaneasca doi, de treizeci";
        QTest::newRow("after comments") << "English" << "Note" << "Note\nDeclaration in English, thirty chars";
        QTest::newRow("blank comments") << "English" << " " << "Declaration in English, thirty chars";
        QTest::newRow("trailing blank") << "Deutsch " << "" << "";
        QTest::newRow("ends early") << "Francais" << "" << "";
        QTest::newRow("no language chosen") << "" << "Note" << "";
    }
    void declarationsOfOrigin()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, comments);
        QFETCH(QString, result);
        test::InvoiceFirm f(db::Engine::Sqlite);
        invoices::ensureInvoiceFolders();
        const QString line29 = QString(29, u'x');
        invoices::writeTextLines(invoices::declarationsOfOriginFile(),
                                 {QStringLiteral("Romana"), QString(), QStringLiteral("Declaratie romaneasca unu, de treizeci"),
                                  QStringLiteral("English"), QStringLiteral("------------------------------"),
                                  QStringLiteral("Declaration in English, thirty chars"), QStringLiteral("Deutsch "),
                                  QString(), QStringLiteral("Erklaerung auf Deutsch, dreissig Z"), QStringLiteral("Romana"),
                                  QString(), QStringLiteral("Declaratie romaneasca doi, de treizeci"), line29,
                                  QString(), QString(30, u'y'), QStringLiteral("Francais"), QString()},
                                 CodePage::windows1250());
        auto* header = qobject_cast<Frm_Factura_Export*>(
            WindowRegistry::instance().open(invoices::ExportInvoiceHeaderRequest{EditorMode::Add, std::nullopt, {}}));
        auto* languages = header->findChild<QComboBox*>(QStringLiteral("ComboLimba"));
        QStringList listed;
        for (int i = 0; i < languages->count(); ++i)
            listed << languages->itemText(i);
        QCOMPARE(listed, (QStringList{"Romana", "English", "Deutsch ", "Romana", line29, "Francais"}));
        header->findChild<QPlainTextEdit*>(QStringLiteral("TXT_AlteComentarii"))->setPlainText(comments);
        languages->setCurrentIndex(listed.indexOf(chosen));
        ui::MessageBox::clearLog();
        test::click(header, QStringLiteral("CmdDecOrig"));
        QCOMPARE(header->findChild<QPlainTextEdit*>(QStringLiteral("TXT_AlteComentarii"))->toPlainText(),
                 result.isEmpty() ? comments : result);
        // With no language chosen the command says what it waits for.
        QCOMPARE(test::shownTexts(),
                 chosen.isEmpty() ? QStringList{"Alegeti limba declaratiei de origine din lista de langa buton."}
                                  : QStringList{});
    }

    // The shipped file offers Romanian and English, each with its declaration; the first start
    // makes the three folders.
    void shippedDeclarations()
    {
        const QString shipped = QFINDTESTDATA("../../data/System/FacturiExport/DecOrigine/DecOrig.txt");
        const QStringList lines = invoices::readTextLines(shipped, CodePage::windows1250());
        QCOMPARE(invoices::declarationLanguages(lines), (QStringList{"Romana", "English"}));
        for (const QString& language : {QStringLiteral("Romana"), QStringLiteral("English")})
            QCOMPARE(invoices::declarationsOf(lines, language).size(), 1);
        QFile file(shipped);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));

        test::TempInstallation installation;
        InstallationData::ensureStandardFolders();
        for (const QString& folder : {invoices::invoiceModelsFolder(), invoices::standardTextsFolder(),
                                      invoices::declarationsOfOriginFolder()})
            QVERIFY2(QDir(folder).exists(), qPrintable(folder));
    }

    // A fiscal code that cannot name a file names no standard text: nothing is read or written.
    void standardTextFileName()
    {
        test::TempInstallation installation;
        invoices::ensureInvoiceFolders();
        QVERIFY(!invoices::writeStandardText(QStringLiteral("../RO1"), QStringLiteral("x"), CodePage::windows1250()));
        QVERIFY(!invoices::standardTextPath(QStringLiteral("../RO1")));
        QVERIFY(QDir(invoices::invoiceModelsFolder()).entryList(QDir::Files).isEmpty());
        QVERIFY(invoices::writeStandardText(QStringLiteral("RO1"), QStringLiteral("a\r\n\r\nb\r\n"), CodePage::windows1250()));
        QCOMPARE(invoices::readStandardText(QStringLiteral("RO1"), CodePage::windows1250()),
                 QStringLiteral("a\r\n\r\nb\r\n"));
    }
};

QTEST_MAIN(TestInvoiceModels)
#include "tst_invoicemodels.moc"
