/*
 * Drives the delivery takeover window as a user would and checks its layout, its required fields,
 * the header it remembers and the rows it stores. TakeOverWindow writes source rows to a temporary
 * file, reads them into a buffer, opens the window through the registry and closes it again at the
 * end of its scope. The remembered header is state shared between windows: tests seed it before
 * opening one, or open a second window to see what the first left. Query helpers then read the
 * database back as text. Registration in initTestCase has to come before any window is opened.
 */
#include "DeliveryLinesModel.h"

#include "support/ArticleFixture.h"
#include "support/BoxTyping.h"
#include "support/Click.h"
#include "support/DeliveryFixture.h"
#include "support/GuaranteeLetterFixture.h"
#include "support/OperationKindFixture.h"
#include "support/ShownTexts.h"

#include "core/CodePage.h"
#include "core/DisplayFormat.h"
#include "takeover/Frm_Iesiri_Tampon.h"
#include "takeover/TakeoverRegistration.h"
#include "takeover/logic/RememberedValues.h"
#include "takeover/logic/SourceReader.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::takeover;
using db::Engine;
using test::TestServer;

namespace {

// The key under which the remembered header is written and read here. It has to be the one the
// window itself uses, or a seeded header would not appear in its controls.
const QString kDeliveryWindow = QStringLiteral("Frm_Iesiri_Tampon");

// The window as the buffer screen opens it, shown, with the rows of `lines` read by the model.
struct TakeOverWindow {
    // Without lines the file is still written but not read, so the buffer stays null and the
    // window opens with no source. That is enough for tests of layout and focus.
    explicit TakeOverWindow(const QByteArray& lines = {})
    {
        const QString path = dir.filePath(QStringLiteral("Livrari.csv"));
        test::writeBytes(path, lines);
        if (!lines.isEmpty())
            buffer = readSource(test::deliveryModel(), path, QString(), ReaderSettings());
        // The request carries a bare pointer to the buffer, which this object goes on owning; the
        // buffer therefore has to outlive the window. The cast gives null if the registry returns
        // nothing or another kind of window, and the tests check that with QVERIFY(w.window).
        window = qobject_cast<Frm_Iesiri_Tampon*>(
            ui::WindowRegistry::instance().load(DeliveryTakeOverRequest{test::deliveryModel(), buffer.get()}));
        if (window)
            window->show();
    }
    ~TakeOverWindow()
    {
        // Closes the window while the buffer and the directory still exist, since members are
        // destroyed after this body. The pointer is already null when the test closed the window
        // itself with "Renunta".
        if (window)
            window->close();
        // A deferred delete waits for control to return to the event loop, which does not happen
        // inside a test function. Sending it by hand destroys the closed window now, before the
        // next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class W>
    W* find(const char* name) const
    {
        // Gives null for a name or type that does not match. The helpers below use the result
        // without a check, so they need an open window and the exact object name of a control in
        // it.
        return window->findChild<W*>(QString::fromLatin1(name));
    }
    void type(const char* box, const QString& text) const { test::typeIntoBox(find<QLineEdit>(box), text); }
    bool choose(const char* list, const QString& code) const
    {
        // False means the code could not be chosen, so the calls are wrapped in QVERIFY; otherwise
        // a test would go on with an empty list and fail later in a less obvious place.
        return test::chooseInBox(find<ui::LookupCombo>(list), code);
    }
    void click(const char* box) const { find<QCheckBox>(box)->click(); }
    QString message() const { return find<QLabel>("Lbl_Msg")->text(); }
    // The header's controls and captions that the layouts hide now.
    QStringList hidden() const
    {
        // Selects the header's controls by prefix, with or without the caption's "Lbl_":
        // OP_TXT_DVData and Lbl_OP_TXT_DVData match, Lbl_Msg and CmdPreluare do not. A new header
        // control with one of these prefixes is therefore covered without a change here, and shows
        // up in the expected lists when it is hidden.
        static const QRegularExpression header(QStringLiteral("^(Lbl_)?(GEN|OP|IMP|ALT|DEF)_"));
        QStringList names;
        // isVisibleTo asks whether the control would be seen if the window were, so the answer
        // does not depend on the window being on screen. A control inside a hidden container
        // counts as hidden as well.
        for (const QWidget* w : window->findChildren<QWidget*>())
            if (header.match(w->objectName()).hasMatch() && !w->isVisibleTo(window))
                names << w->objectName();
        // findChildren follows the object tree, not the alphabet. The expected lists are sorted in
        // the same way, so rearranging the layout does not break the comparison.
        names.sort();
        return names;
    }
    QStringList kinds() const
    {
        // Reads the codes from column 0 in the list's own order, without sorting, so the tests fix
        // that order too. A list not yet set gives an empty result.
        const QAbstractItemModel* list = find<ui::LookupCombo>("OP_Combo_Fel_Intrare")->list();
        QStringList codes;
        for (int row = 0; list && row < list->rowCount(); ++row)
            codes << list->index(row, 0).data().toString();
        return codes;
    }

    // Destroyed in reverse order: buffer first, then the directory with the file it was read from.
    // The QPointer turns null by itself once the window is deleted, which is how a test sees that
    // "Renunta" really closed it.
    QTemporaryDir dir;
    BufferRecordset buffer;
    QPointer<Frm_Iesiri_Tampon> window;
};

// What a customs operation hides: its declaration, customs office and domestic consumption,
// the caption of the operation and regime, and the transfer box with its group.
QStringList transferGroupNames()
{
    // Eight controls with their captions make sixteen names. ALT_Check_Transformare is left out on
    // purpose of the comparison: with the customs operation ticked and the transfer unticked, that
    // box is shown while its group is hidden.
    QStringList names;
    for (const char* n : {"ALT_Combo_CodMagazie_Destinatie", "ALT_Combo_CodIntrare_Destinatie", "ALT_TXT_Termen",
                          "ALT_TXT_AutNumar", "ALT_TXT_AutData", "ALT_TXT_SGNumar", "ALT_TXT_SGData", "ALT_TXT_CFGarant"})
        names << QString::fromLatin1(n) << QStringLiteral("Lbl_") + QString::fromLatin1(n);
    names.sort();
    return names;
}

QStringList hiddenWithoutCustomsNames()
{
    // Adds nine names to the sixteen of the transfer group, 25 in all, and sorts again because the
    // new ones are appended at the end. Of the operation and regime only the caption is listed;
    // the boxes OP_TXT_FelOP and OP_TXT_Regim are expected to stay in view.
    QStringList names = transferGroupNames();
    names << QStringLiteral("ALT_Check_Transformare") << QStringLiteral("IMP_Combo_VamaIntrare")
          << QStringLiteral("Lbl_IMP_Combo_VamaIntrare") << QStringLiteral("Lbl_OP_TXT_DVData")
          << QStringLiteral("Lbl_OP_TXT_DVNumar") << QStringLiteral("Lbl_OP_TXT_FelOP")
          << QStringLiteral("OP_Check_Consum_RO") << QStringLiteral("OP_TXT_DVData") << QStringLiteral("OP_TXT_DVNumar");
    names.sort();
    return names;
}

// The names of the remembered file's lines, in file order.
QStringList rememberedDeliveryNames()
{
    // Read with the same code page, Windows-1250, that the tests use for writing. Values are left
    // out, so this checks which fields are remembered and in what order, whatever they hold.
    QStringList names;
    for (const RememberedValue& v : readRememberedValues(kDeliveryWindow, CodePage::windows1250()))
        names << v.name;
    return names;
}

QString rememberedDeliveryValue(const QString& name)
{
    // Returns the first entry with this name. The "-" for a missing name keeps it apart from an
    // entry with an empty value, which has a meaning of its own: for a check box it means ticked.
    for (const RememberedValue& v : readRememberedValues(kDeliveryWindow, CodePage::windows1250()))
        if (v.name == name)
            return v.value;
    return QStringLiteral("-");
}

// A header as the window remembers it after a run: delivery L-1 of 15.03.2024 from M1, kind PF,
// to B1 in EUR, the customs office kept while the customs operation is off, the defaults.
QList<RememberedValue> rememberedDeliveryHeader()
{
    // Complete for a delivery without a customs operation: a case removes one name and expects
    // that field to be asked for. There is no OP_Check_OP_VAMALA entry, so the box stays unticked
    // until a case adds it. The rate goes through typedNumber, as it does where a test types it
    // into the box.
    return {{QStringLiteral("DEF_UM"), QStringLiteral("BUC")},
            {QStringLiteral("DEF_CodVamal"), QStringLiteral("8471")},
            {QStringLiteral("GEN_TXT_DocumentNumar"), QStringLiteral("L-1")},
            {QStringLiteral("GEN_TXT_DocumentData"), QStringLiteral("15.03.2024")},
            {QStringLiteral("GEN_TXT_Curs"), test::typedNumber(QStringLiteral("4.97"))},
            {QStringLiteral("GEN_Combo_CodMagazie"), QStringLiteral("M1")},
            {QStringLiteral("GEN_Combo_CodIntrare"), QStringLiteral("PF")},
            {QStringLiteral("GEN_Combo_Moneda"), QStringLiteral("EUR")},
            {QStringLiteral("GEN_Combo_Destinatar"), QStringLiteral("B1")},
            {QStringLiteral("IMP_Combo_VamaIntrare"), QStringLiteral("ROBV0300")},
            {QStringLiteral("DEF_Combo_Preferinte"), QStringLiteral("100")},
            {QStringLiteral("DEF_Combo_TaraOrigine"), QStringLiteral("RO")}};
}

QList<RememberedValue> withoutLines(QList<RememberedValue> values, const QStringList& names)
{
    // Works on its own copy, so the header passed in can be reused by the next case. Names that
    // are not in the list are ignored, which means a misspelt one would leave the header complete.
    values.removeIf([&](const RememberedValue& v) { return names.contains(v.name); });
    return values;
}

QStringList takenLineColumn(const db::Database& firm, const QString& field)
{
    // The field is a column name and cannot be bound, so it goes into the SQL text and has to be a
    // literal of the test. Values come back in line order, and a delivery without lines gives an
    // empty list.
    const db::ResultSet r = firm.query(
        QStringLiteral("SELECT %1 FROM Iesiri_Continut WHERE Document_Numar = ? ORDER BY Pozitia").arg(field),
        {QStringLiteral("L-1")});
    QStringList values;
    for (int i = 0; i < r.rowCount(); ++i)
        values << test::shortNumber(r.value(i, 0));
    return values;
}

QString storedRow(const db::Database& firm, const QString& sql, const QString& key)
{
    // Turns the first row into one text, so a whole record is compared at once, as in
    // "PRELUAT|Produs nou|BUC|84710000000|PF". No row gives "-". The query needs exactly one
    // placeholder, for the key.
    const db::ResultSet r = firm.query(sql, {key});
    if (r.isEmpty())
        return QStringLiteral("-");
    QStringList v;
    for (int c = 0; c < r.fieldCount(); ++c)
        v << test::shortNumber(r.value(0, c));
    return v.join(QLatin1Char('|'));
}

// The message naming the missing required fields, each by its label.
QString required(std::initializer_list<const char*> labels)
{
    // Builds a single text, not one per field: {"UM", "Document Numar"} gives two lines joined by
    // a line break, as the window shows them in one message box. The order of the labels is part
    // of what is tested.
    QStringList lines;
    for (const char* label : labels)
        lines << QString::fromLatin1(label) + QStringLiteral("  -  Obligatoriu de completat !");
    return lines.join(QStringLiteral("\r\n"));
}

// The values as the lines of a remembered file.
QStringList rememberedLines(const QList<RememberedValue>& values)
{
    // Lets a header travel through the test table as a QStringList, a column type Qt Test can
    // store without a registration of its own. rememberedFromLines turns it back before the file
    // is written.
    QStringList lines;
    for (const RememberedValue& v : values)
        lines << v.name + QLatin1Char('=') + v.value;
    return lines;
}

QList<RememberedValue> rememberedFromLines(const QStringList& lines)
{
    QList<RememberedValue> values;
    for (const QString& line : lines) {
        // Splits at the first "=", so a value may contain more of them: "OP_TXT_DVNumar=DV=7"
        // gives the value "DV=7". The name must not contain one, and the line must have at least
        // one, as those from rememberedLines do.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        values.append({line.left(equals), line.mid(equals + 1)});
    }
    return values;
}

// The deliveries numbered L-1.
int storedDeliveries(const db::Database& firm)
{
    // Counts headers, not lines: 0 shows that a refused header wrote none, and 1 after a second
    // attempt shows that the delivery was not stored twice.
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Antet WHERE Document_Numar = ?"), {QStringLiteral("L-1")})
        .toInt();
}

} // namespace

class TestDeliveryTakeOverWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the test functions. The registry can open the window for a
    // DeliveryTakeOverRequest after this call, and the tests share the registration.
    void initTestCase() { registerTakeover(ui::WindowRegistry::instance()); }

    // Opening without a remembered header hides the customs operation's fields and the
    // transfer, and offers the kinds of other operations; the customs box shows the first
    // and the customs kinds, the transfer box its group; unticking the customs operation
    // unticks and hides the transfer. A guarantee letter chosen brings its date and guarantor.
    // A remembered header is restored: an empty check-box value ticks the box, a value may hold
    // "=", an unknown name is skipped. "Renunta" closes the window.
    void layoutRules_data() { test::addEngineRows(); }
    void layoutRules()
    {
        // LIV-RO is the one kind added that is no customs operation, so the list shows just it
        // until the box is ticked. The first window has its own block and is gone before the
        // remembered header is written and the second opens. There the customs tick has to take
        // effect for EX3-PA to be found, because the list without it does not hold that kind;
        // valueRow() >= 0 proves the code was matched to a row and not merely shown as text.
        TARVIX_ENGINE();
        TARVIX_DB({
            test::DeliveryFixture f(engine);
            test::addOperationKind(f.common, QStringLiteral("LIV-RO"), QStringLiteral("Livrare interna"),
                                   QStringLiteral("EX1"), QStringLiteral("1000"), false, {}, false);
            test::addGuaranteeLetter(f.common, QStringLiteral("RO100"), QStringLiteral("RO100"), QStringLiteral("SG-7"),
                                     QDate(2024, 1, 5), QDate::currentDate().addDays(90), QStringLiteral("1000"), false);
            {
                TakeOverWindow w;
                QVERIFY(w.window);
                QCOMPARE(w.window->windowTitle(), QStringLiteral("PRELUARE DATE  ----  Iesiri"));
                QCOMPARE(w.hidden(), hiddenWithoutCustomsNames());
                QCOMPARE(w.kinds(), QStringList{"LIV-RO"});

                w.click("OP_Check_OP_VAMALA");
                QCOMPARE(w.hidden(), transferGroupNames());
                QCOMPARE(w.kinds(), QStringList({"EX1-DEF", "EX3-AT", "EX3-PA", "IM4-LC", "IM5-AT", "IM5-PA"}));
                w.click("ALT_Check_Transformare");
                QCOMPARE(w.hidden(), QStringList());
                // A letter chosen brings its date and guarantor; one not in the list is refused.
                QVERIFY(w.choose("ALT_TXT_SGNumar", QStringLiteral("SG-7")));
                QCOMPARE(w.find<QLineEdit>("ALT_TXT_SGData")->text(), DisplayFormat::shortDate(QDate(2024, 1, 5)));
                QCOMPARE(w.find<QLineEdit>("ALT_TXT_CFGarant")->text(), QStringLiteral("RO100"));
                // A number typed and the box left (its check).
                auto* letters = w.find<ui::LookupCombo>("ALT_TXT_SGNumar");
                test::typeIntoBox(letters->lineEdit(), QStringLiteral("SG-404"));
                QVERIFY(!letters->checkText());
                QCOMPARE(test::shownTexts(), QStringList{"Nu exista in lista: SG-404"});
                QCOMPARE(ui::MessageBox::log().last().title, QStringLiteral("Mesaj"));
                QCOMPARE(letters->text(), QString());
                w.click("OP_Check_OP_VAMALA");
                QCOMPARE(w.hidden(), hiddenWithoutCustomsNames());
                QVERIFY(!w.find<QCheckBox>("ALT_Check_Transformare")->isChecked());
                w.click("OP_Check_OP_VAMALA");
                QCOMPARE(w.hidden(), transferGroupNames());
                QVERIFY(!w.find<QCheckBox>("ALT_Check_Transformare")->isChecked());
            }
            QVERIFY(writeRememberedValues(kDeliveryWindow,
                                          {{QStringLiteral("OP_Check_OP_VAMALA"), QString()},
                                           {QStringLiteral("Necunoscut"), QStringLiteral("1")},
                                           {QStringLiteral("OP_Combo_Fel_Intrare"), QStringLiteral("EX3-PA")},
                                           {QStringLiteral("OP_TXT_DVNumar"), QStringLiteral("DV=7")},
                                           {QStringLiteral("IMP_Combo_VamaIntrare"), QStringLiteral("ROBV0300")}},
                                          CodePage::windows1250()));
            TakeOverWindow w;
            QCOMPARE(w.hidden(), transferGroupNames());
            QVERIFY(w.find<ui::LookupCombo>("OP_Combo_Fel_Intrare")->valueRow() >= 0);
            QCOMPARE(w.find<ui::LookupCombo>("OP_Combo_Fel_Intrare")->value().toString(), QStringLiteral("EX3-PA"));
            QCOMPARE(w.find<QLineEdit>("OP_TXT_DVNumar")->text(), QStringLiteral("DV=7"));
            QCOMPARE(w.find<ui::LookupCombo>("IMP_Combo_VamaIntrare")->value().toString(), QStringLiteral("ROBV0300"));
            test::click(w.window, QStringLiteral("CmdRenunta"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!w.window);
        });
    }

    // The customs office is asked for first, shown or not; then the controls in the window's
    // order: the defaults, the general data, the customs operation's marked fields when it is
    // ticked, the transfer's when that is. A rate or a date that cannot be read is refused
    // before anything is written. The whole header is remembered whether or not a check failed,
    // and nothing reaches the database.
    void requiredOrder_data()
    {
        // The engine column is declared here, not through addEngineRows, because the cases are
        // crossed with the engines: nine cases on two engines give 18 rows.
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QStringList>("remembered"); // name=value
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("shown");
        // A header with the customs operation ticked and its marked fields filled. OP_TXT_DVNumar
        // is missing, yet the transfer case built on this list is asked for the transfer's fields
        // alone, so the declaration number is not required.
        const QList<RememberedValue> customs =
            rememberedDeliveryHeader()
            + QList<RememberedValue>{{QStringLiteral("OP_Check_OP_VAMALA"), QStringLiteral("1")},
                                     {QStringLiteral("OP_Combo_Fel_Intrare"), QStringLiteral("EX3-PA")},
                                     {QStringLiteral("OP_TXT_FelOP"), QStringLiteral("EX3")},
                                     {QStringLiteral("OP_TXT_Regim"), QStringLiteral("3151")},
                                     {QStringLiteral("OP_TXT_DVData"), QStringLiteral("20.03.2024")}};
        // With nothing remembered just the customs office is named, although other fields are
        // empty too: that check stops the run by itself. The later ones are gathered into one
        // message, so removing the unit and the number names both, unit first. A customs operation
        // without its kind also lacks the operation and regime codes, which choosing a kind fills
        // in. 31.02.2024 has the form of a date but no such day exists, so it gets past the
        // required check and is refused when read.
        const struct {
            const char* row;
            QList<RememberedValue> remembered;
            QStringList clicks;
            QString shown;
        } cases[] = {
            {"nothing remembered: the customs office", {}, {}, required({"Cod B. Vamal"})},
            {"office kept while hidden: the default unit before the number",
             withoutLines(rememberedDeliveryHeader(), {"DEF_UM", "GEN_TXT_DocumentNumar"}),
             {},
             required({"UM", "Document Numar"})},
            {"the document number", withoutLines(rememberedDeliveryHeader(), {"GEN_TXT_DocumentNumar"}), {}, required({"Document Numar"})},
            {"the recipient", withoutLines(rememberedDeliveryHeader(), {"GEN_Combo_Destinatar"}), {}, required({"Destinatar"})},
            {"a customs operation without its kind",
             rememberedDeliveryHeader() + QList<RememberedValue>{{QStringLiteral("OP_Check_OP_VAMALA"), QStringLiteral("1")}},
             {},
             required({"Fel Operatiune / Regim (operatiune)", "Fel Operatiune / Regim (regim)", "D.V. Data", "Fel operatiune"})},
            {"a customs operation without its date", withoutLines(customs, {"OP_TXT_DVData"}), {}, required({"D.V. Data"})},
            {"a transfer without its term", customs, {"ALT_Check_Transformare"}, required({"Termen", "Magazie destinatie", "Fel marfa destinatie"})},
            {"a rate that is no number",
             withoutLines(rememberedDeliveryHeader(), {"GEN_TXT_Curs"})
                 + QList<RememberedValue>{{QStringLiteral("GEN_TXT_Curs"), QStringLiteral("4,97 lei")}},
             {},
             QStringLiteral("Curs de schimb : nu este un numar")},
            {"a date that is no date",
             withoutLines(rememberedDeliveryHeader(), {"GEN_TXT_DocumentData"})
                 + QList<RememberedValue>{{QStringLiteral("GEN_TXT_DocumentData"), QStringLiteral("31.02.2024")}},
             {},
             QStringLiteral("Document Data nu este o data: 31.02.2024")},
        };
        // The engine's name is part of the row's name, which keeps the names distinct and tells a
        // failure on one database from a failure on the other.
        for (const Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const auto& c : cases)
                QTest::addRow("%s, %s", qPrintable(TestServer::engineName(engine)), c.row)
                    << engine << rememberedLines(c.remembered) << c.clicks << c.shown;
    }
    void requiredOrder()
    {
        // An empty list writes no file, which is the state of a window opened for the first time.
        // The buttons in clicks are pressed after the header is restored, so they act on the
        // remembered state. The 23 names expected afterwards include fields left empty, but none
        // starting with ALT_: the transfer is not remembered, even in the case that ticks it.
        TARVIX_ENGINE();
        QFETCH(QStringList, remembered);
        QFETCH(QStringList, clicks);
        QFETCH(QString, shown);
        TARVIX_DB({
            test::FirmDatabases f(engine);
            if (!remembered.isEmpty())
                QVERIFY(writeRememberedValues(kDeliveryWindow, rememberedFromLines(remembered), CodePage::windows1250()));
            TakeOverWindow w("PF-1;;1;1;\n");
            QVERIFY(w.window);
            for (const QString& box : clicks)
                w.click(qPrintable(box));
            test::click(w.window, QStringLiteral("CmdPreluare"));
            QCOMPARE(test::shownTexts(), QStringList{shown});
            // The message line does not go on saying that the header is being checked.
            QVERIFY(!w.window->findChild<QLabel*>(QStringLiteral("Lbl_Msg"))->text().startsWith(QLatin1String("Verific")));
            QCOMPARE(storedDeliveries(f.firm), 0);
            QCOMPARE(rememberedDeliveryNames(),
                     QStringList({"DEF_UM",
                                  "DEF_CodVamal",
                                  "OP_Check_Consum_Deblocari",
                                  "OP_Check_Consum_RO",
                                  "OP_TXT_FelOP",
                                  "OP_TXT_Regim",
                                  "OP_TXT_DVData",
                                  "OP_TXT_DVNumar",
                                  "OP_Check_OP_VAMALA",
                                  "GEN_Check_Incasare",
                                  "GEN_Check_Deseuri",
                                  "GEN_Check_PF",
                                  "GEN_TXT_DocumentNumar",
                                  "GEN_TXT_DocumentData",
                                  "GEN_TXT_Curs",
                                  "GEN_Combo_CodMagazie",
                                  "GEN_Combo_CodIntrare",
                                  "GEN_Combo_Moneda",
                                  "GEN_Combo_Destinatar",
                                  "OP_Combo_Fel_Intrare",
                                  "IMP_Combo_VamaIntrare",
                                  "DEF_Combo_Preferinte",
                                  "DEF_Combo_TaraOrigine"}));
        });
    }

    // The header typed into the window's controls and "Preluare" make the delivery of the
    // logic's three rows: a known article with its labour price (PF-1, 2 for B1 in March 2024),
    // a new one of group "PF" (the finished-product box ticked) and a known one without a second
    // name ("XXX"). The window opened again shows the header typed, and a second "Preluare"
    // is refused as the delivery exists, the remembered header kept.
    void takesOverThroughTheWindow_data() { test::addEngineRows(); }
    void takesOverThroughTheWindow()
    {
        // The customs box is ticked before the kind is chosen, because the tick brings the customs
        // kinds into the list. Choosing the kind then fills in EX3 and 3151 and ticks the
        // consumption box, which the test reads back instead of typing. Success is reported in the
        // message line and opens no message box. The second window types nothing: its header comes
        // from what the first one remembered, so the same number L-1 is refused and PF-11 is not
        // added to the articles.
        TARVIX_ENGINE();
        TARVIX_DB({
            test::DeliveryFixture f(engine);
            test::addArticle(f.firm, test::ArticleGroup::FinishedProduct, QStringLiteral("PF-3"), QStringLiteral("Bluza"),
                             QStringLiteral("BUC"), QStringLiteral("6109"));
            const QByteArray rows = "PF-1;din fisier;5;0;\nPF-9;Produs nou;3;4;\nPF-3;;2;0;7\n";
            {
                TakeOverWindow w(rows);
                QVERIFY(w.window);
                w.type("GEN_TXT_DocumentNumar", QStringLiteral("L-1"));
                w.type("GEN_TXT_DocumentData", QStringLiteral("15.03.2024"));
                QVERIFY(w.choose("GEN_Combo_CodMagazie", QStringLiteral("M1")));
                QVERIFY(w.choose("GEN_Combo_CodIntrare", QStringLiteral("PF")));
                QVERIFY(w.choose("GEN_Combo_Destinatar", QStringLiteral("B1")));
                QVERIFY(w.choose("GEN_Combo_Moneda", QStringLiteral("EUR")));
                w.type("GEN_TXT_Curs", test::typedNumber(QStringLiteral("4.97")));
                w.click("GEN_Check_PF");
                w.click("OP_Check_OP_VAMALA");
                QVERIFY(w.choose("OP_Combo_Fel_Intrare", test::DeliveryFixture::reExportKind()));
                QCOMPARE(w.find<QLineEdit>("OP_TXT_FelOP")->text(), QStringLiteral("EX3"));
                QCOMPARE(w.find<QLineEdit>("OP_TXT_Regim")->text(), QStringLiteral("3151"));
                QVERIFY(w.find<QCheckBox>("OP_Check_Consum_Deblocari")->isChecked());
                QVERIFY(w.choose("IMP_Combo_VamaIntrare", QStringLiteral("ROBV0300")));
                w.type("OP_TXT_DVNumar", QStringLiteral("DV-7"));
                w.type("OP_TXT_DVData", QStringLiteral("20.03.2024"));
                w.type("DEF_CodVamal", QStringLiteral("8471"));
                w.type("DEF_UM", QStringLiteral("BUC"));
                QVERIFY(w.choose("DEF_Combo_Preferinte", QStringLiteral("100")));
                QVERIFY(w.choose("DEF_Combo_TaraOrigine", QStringLiteral("RO")));
                test::click(w.window, QStringLiteral("CmdPreluare"));
                QCOMPARE(test::shownTexts(), QStringList());
                QCOMPARE(w.message(), QStringLiteral("OK :  L-1 din : 15.03.2024"));
            }
            QCOMPARE(storedRow(f.firm,
                           QStringLiteral("SELECT Cod_Destinatar, Moneda, Curs_Schimb, Op_Vamala, Obtinere_PF, "
                                          "Fel_Import, Fel_Op, Regim, Consuma_Op_Suspensiva, Cod_Vama, DV_Numar, "
                                          "Transf_Alt_Regim FROM Iesiri_Antet WHERE Document_Numar = ?"),
                           QStringLiteral("L-1")),
                     QStringLiteral("B1|EUR|4.97|1|1|EX3-PA|EX3|3151|1|ROBV0300|DV-7|0"));
            QCOMPARE(takenLineColumn(f.firm, QStringLiteral("Pozitia")), QStringList({"1", "2", "3"}));
            QCOMPARE(takenLineColumn(f.firm, QStringLiteral("Denumire")), QStringList({"Tricou", "PRELUAT", "Bluza"}));
            QCOMPARE(takenLineColumn(f.firm, QStringLiteral("Denumire_1")), QStringList({"T-shirt", "Produs nou", "XXX"}));
            QCOMPARE(takenLineColumn(f.firm, QStringLiteral("Cod_Vamal")),
                     QStringList({"61091000000", "84710000000", "61090000000"}));
            QCOMPARE(takenLineColumn(f.firm, QStringLiteral("Pret_unitar")), QStringList({"2", "4", "0"}));
            QCOMPARE(takenLineColumn(f.firm, QStringLiteral("Valoare_Valuta")), QStringList({"10", "12", "7"}));
            QCOMPARE(takenLineColumn(f.firm, QStringLiteral("Tara_Origine")), QStringList({"RO", "RO", "RO"}));
            QCOMPARE(storedRow(f.firm,
                           QStringLiteral("SELECT Denumire_RO, Denumire_EN, UM, Cod_Vamal, Grupa FROM MA_PF "
                                          "WHERE Cod_MA_PF = ?"),
                           QStringLiteral("PF-9")),
                     QStringLiteral("PRELUAT|Produs nou|BUC|84710000000|PF"));

            TakeOverWindow again("PF-11;Nou;1;1;\n");
            QCOMPARE(again.find<QLineEdit>("GEN_TXT_DocumentNumar")->text(), QStringLiteral("L-1"));
            QVERIFY(again.find<QCheckBox>("OP_Check_OP_VAMALA")->isChecked());
            QCOMPARE(again.find<ui::LookupCombo>("OP_Combo_Fel_Intrare")->value().toString(),
                     test::DeliveryFixture::reExportKind());
            QCOMPARE(again.hidden(), transferGroupNames());
            test::click(again.window, QStringLiteral("CmdPreluare"));
            QCOMPARE(test::shownTexts(), QStringList{"Exista Documentul : L-1 din : 15.03.2024"});
            QCOMPARE(ui::MessageBox::log().last().title, ui::MessageBox::programTitle());
            QCOMPARE(storedDeliveries(f.firm), 1);
            QCOMPARE(storedRow(f.firm, QStringLiteral("SELECT Cod_MA_PF FROM MA_PF WHERE Cod_MA_PF = ?"), "PF-11"),
                     QStringLiteral("-"));
            QCOMPARE(rememberedDeliveryValue(QStringLiteral("GEN_TXT_DocumentNumar")), QStringLiteral("L-1"));
            QCOMPARE(rememberedDeliveryValue(QStringLiteral("OP_Combo_Fel_Intrare")), test::DeliveryFixture::reExportKind());
        });
    }

    // Enter in a header box moves on as Tab does and leaves no character; the defaults keep it.
    // A code typed into a list that does not hold it is named and emptied, and the box keeps
    // the focus.
    void enterMovesOn_data()
    {
        // An empty "typed" means that Enter is pressed alone. "to" equal to "from" means that the
        // focus has to stay, either because the code was refused or because the box is one of the
        // defaults.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("number to date") << "GEN_TXT_DocumentNumar" << "L-1" << "GEN_TXT_DocumentData" << QStringList();
        QTest::newRow("rate to the finished-product box") << "GEN_TXT_Curs" << "" << "GEN_Check_PF" << QStringList();
        QTest::newRow("recipient to currency") << "GEN_Combo_Destinatar" << "" << "GEN_Combo_Moneda" << QStringList();
        QTest::newRow("currency not in the list stays")
            << "GEN_Combo_Moneda" << "XYZ" << "GEN_Combo_Moneda" << QStringList{"Nu exista in lista: XYZ"};
        QTest::newRow("default tariff code stays") << "DEF_CodVamal" << "" << "DEF_CodVamal" << QStringList();
    }
    void enterMovesOn()
    {
        QFETCH(QString, from);
        QFETCH(QString, typed);
        QFETCH(QString, to);
        QFETCH(QStringList, shown);
        // One engine is enough here: the test looks at focus and text in the window and stores no
        // delivery.
        test::FirmDatabases f(Engine::Sqlite);
        TakeOverWindow w;
        // Focus belongs to the active window. Until this one is active,
        // QApplication::focusWidget() may be null and the keys below would have no receiver.
        QVERIFY(QTest::qWaitForWindowActive(w.window));
        QWidget* start = w.window->findChild<QWidget*>(from);
        start->setFocus();
        // Keys go to the widget that actually has the focus, since the control named in the row
        // may hand it on to another.
        QTest::keyClicks(QApplication::focusWidget(), typed);
        // The list typing opened goes, as Escape makes it go.
        if (QWidget* list = QApplication::activePopupWidget())
            list->hide();
        // Asks for the focus widget again instead of keeping the earlier one, as opening and
        // hiding the list may have changed it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(test::shownTexts(), shown);
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
        // No character is left by Enter; a refused code is emptied.
        const QString text = start->property("currentText").isValid() ? start->property("currentText").toString()
                                                                       : start->property("text").toString();
        // A message shown means the code was refused, so XYZ must be gone; without one the text
        // must be exactly what was typed, L-1 for instance, with nothing added by Enter.
        QCOMPARE(text, shown.isEmpty() ? typed : QString());
    }
};

// The window needs a full widgets application, unlike a test of the logic alone. The moc file
// follows the class it was generated from.
QTEST_MAIN(TestDeliveryTakeOverWindow)
#include "tst_deliverytakeoverwindow.moc"
