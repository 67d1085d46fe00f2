/*
 * Drives the SAD import and export windows and the gross mass window as a user would, typing into
 * named controls and clicking buttons, then judges the result by the logged message boxes, the
 * written .SAD file and the firm's database. Helpers in the unnamed namespace build the request,
 * find a control by its object name and fill it. The window registry, the message log, AppState
 * and the SAD date are process-wide: registration and date are set once before the first test,
 * AsyFolder in each test that writes a file, and the message script around each test. The window
 * tests create their worked firm before opening the window, because the presets come from that
 * firm's data.
 */
#include "DeclarationFirm.h"
#include "SadFileReader.h"

#include "support/CellTyping.h"
#include "support/Click.h"

#include "core/AppPaths.h"
#include "declarations/DeclarationsRegistration.h"
#include "declarations/Frm_Genereaza_SAD.h"
#include "declarations/Frm_Genereaza_SAD_Export.h"
#include "declarations/logic/SadLineChecks.h"
#include "entries/logic/DutyProcedures.h"
#include "entries/logic/GrossMassRecords.h"
#include "declarations/logic/SadClock.h"
#include "declarations/logic/SadHeaderRules.h"
#include "database/procedures/ProcedureRegistry.h"
#include "widgets/DataGrid.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"
#include "session/AppState.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace tarvix;
using namespace tarvix::declarations;
using tarvix::ui::MessageBox;

namespace {

// The transport argument changes just the text of Doc_Precedent, here "Z-952-CMR-7"; the group key
// stays the worked one. A test that needs another group must change r.group as well, as
// anotherRowReloads does.
ImportSadRequest groupRequest(const QString& transport = QStringLiteral("CMR-7"))
{
    ImportSadRequest r;
    r.group = test::DutyGroupFixture::group();
    r.Document_Numar = QStringLiteral("IMP-1");
    r.Document_Data = QDate(2024, 3, 15);
    r.Doc_Precedent = QStringLiteral("Z-952-") + transport;
    return r;
}

// Gives nullptr when no line edit has this object name, and the callers dereference the result at
// once, so renaming a control in the window ends the test run with a crash rather than a failed
// comparison.
QLineEdit* boxIn(const QWidget* w, const char* name)
{
    return w->findChild<QLineEdit*>(QLatin1String(name));
}

// Compares what the combo shows, not a value held behind it.
QString comboText(const QWidget* w, const char* name)
{
    return w->findChild<ui::LookupCombo*>(QLatin1String(name))->currentText();
}

// Lets the tests fill a field without knowing its kind: a LookupCombo of that name is tried first,
// and a plain line edit is taken when there is none. Both are set from code, so the line edit
// emits textChanged but not textEdited.
void typeInto(const QWidget* w, const char* name, const QString& text)
{
    ui::LookupCombo* c = w->findChild<ui::LookupCombo*>(QLatin1String(name));
    if (c) {
        c->setValue(text);
        return;
    }
    boxIn(w, name)->setText(text);
}

// The required header of the import window, typed.
void typeImportHeader(const QWidget* w, const QString& file)
{
    typeInto(w, "Tara_Tranzactie", QStringLiteral("DE"));
    typeInto(w, "SadFile", file);
    typeInto(w, "Nr_Referinta", QStringLiteral("R1"));
    typeInto(w, "Cod_declarant", QStringLiteral("D1"));
    typeInto(w, "Financiar_0", QStringLiteral("FIRMA"));
    typeInto(w, "Destinatar_0", QStringLiteral("FIRMA"));
    typeInto(w, "Destinatar_1", QStringLiteral("STR 1"));
    typeInto(w, "CF_Destinatar", QStringLiteral("RO100"));
    // The exporter may already be preset from the firm's data; it is typed just when empty, so
    // that a preset value reaches the file unchanged.
    if (boxIn(w, "Exportator_0")->text().isEmpty())
        typeInto(w, "Exportator_0", QStringLiteral("F1"));
}

// The row of an entry's line in the gross mass window's grid; -1 when not shown.
int massRow(ui::DataGrid& grid, const QString& entry, int position)
{
    using GM = entries::GrossMassRecords;
    for (int row = 0; row < grid.recordCount(); ++row)
        if (grid.cellValue(row, GM::DocumentNumar).toString() == entry
            && grid.cellValue(row, GM::DocumentPozitia).toInt() == position)
            return row;
    return -1;
}

// Closing sentence of a refusal that names at least one missing gross mass. It appears once, after
// all the named lines, however many masses are missing, and before kOthersWhere when both are
// needed.
const QString kGrossWhere = QStringLiteral(
    "Greutatea bruta se scrie in coloana \"Brut [Kg]\" a ferestrei \"Greutate bruta\" (butonul \"Greutate bruta\" "
    "al acestei ferestre), si pentru o intrare validata.");
// Closing sentence for missing values other than the gross mass, such as "Net [Kg]". It is the
// last line of the refusal.
const QString kOthersWhere = QStringLiteral(
    "Celelalte valori se scriu in fereastra intrarii (\"Modificare\" in lista intrarilor), in coloana sau caseta cu "
    "acelasi nume.");

} // namespace

// The declaration windows offscreen, through their controls, on worked firms of both engines.
class TestFrmGenereazaSad : public QObject {
    Q_OBJECT

private slots:
    // Opening a window by its request needs the registration done here, so it comes before any
    // test body.
    void initTestCase()
    {
        registerDeclarations(ui::WindowRegistry::instance(), db::ProcedureRegistry::instance());
        // Pins the day the SAD code takes as today, so that no result depends on when the tests
        // run.
        setSadToday(QDate(2026, 12, 17));
    }
    // QtTest calls this before each data row too, not just once per function, so both engines'
    // rows run with the script in place and can read the boxes shown from MessageBox::log().
    void init() { MessageBox::installScript(); }
    void cleanup() { MessageBox::removeScript(); }

    // Null, empty and blank numbers all give the two placeholders "AUTO 1" and "AUTO 2". As soon
    // as one number is present the placeholders are gone, and a missing second number is an empty
    // text.
    void vehicleNumbers_data()
    {
        QTest::addColumn<QVariant>("autoNr");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("null") << QVariant() << "AUTO 1" << "AUTO 2";
        QTest::newRow("empty") << QVariant(QString()) << "AUTO 1" << "AUTO 2";
        QTest::newRow("one blank") << QVariant(QStringLiteral(" ")) << "AUTO 1" << "AUTO 2";
        // The text is cut at the slash and both halves are trimmed: " TM01ABC / B22XYZ " gives
        // "TM01ABC" and "B22XYZ".
        QTest::newRow("two numbers") << QVariant(QStringLiteral(" TM01ABC / B22XYZ ")) << "TM01ABC" << "B22XYZ";
        // A slash with nothing before it does not separate: the whole text "/TM01" stays the first
        // number and the second is empty.
        QTest::newRow("slash first") << QVariant(QStringLiteral("/TM01")) << "/TM01" << "";
        QTest::newRow("one number") << QVariant(QStringLiteral(" TM01ABC")) << "TM01ABC" << "";
    }
    void vehicleNumbers()
    {
        QFETCH(QVariant, autoNr);
        QFETCH(QString, first);
        QFETCH(QString, second);
        const auto split = splitVehicleNumbers(autoNr);
        QCOMPARE(split[0], first);
        QCOMPARE(split[1], second);
    }

    // Just a Null takes the default. A single blank is a value and is kept as it is, unlike in
    // splitVehicleNumbers, and the optional last argument cuts the text, here from 40 characters
    // to 35.
    void presets()
    {
        QCOMPARE(sadPreset(QVariant(), QStringLiteral("XXX")), QStringLiteral("XXX"));
        QCOMPARE(sadPreset(QStringLiteral(" "), QStringLiteral("XXX")), QStringLiteral(" "));
        QCOMPARE(sadPreset(QString(40, QLatin1Char('n')), QString(), 35).size(), 35);
    }

    // The import window on the duties' worked group: presets from IMP_SAD_Antet (Null codes take
    // their defaults), the required fields in their order, a file for the group it was opened for.
    void importWindow_data() { tarvix::test::addEngineRows(); }
    void importWindow()
    {
        TARVIX_ENGINE();
        test::sad::ImportGroupFirm f(engine);
        // The county code is shared by the whole process, so it is emptied before the window
        // opens; Cod_Judet is then expected to show the default "XXX".
        AppState::instance().CountyCode = QString();
        QTemporaryDir dir;
        // The path ends with a slash and its SAD subfolder is created beforehand, since the
        // program does not make that folder itself: the last part of this test removes it and
        // expects an error.
        AppState::instance().AsyFolder = dir.path() + QStringLiteral("/ASY/");
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("ASY/SAD")));
        QWidget* w = ui::WindowRegistry::instance().open(groupRequest());
        QVERIFY(w);
        QCOMPARE(boxIn(w, "Doc_Precedent")->text(), QStringLiteral("Z-952-CMR-7"));
        // These are the placeholders splitVehicleNumbers gives for an entry without a vehicle
        // number.
        QCOMPARE(boxIn(w, "AUTO_0")->text(), QStringLiteral("AUTO 1"));
        QCOMPARE(boxIn(w, "AUTO_1")->text(), QStringLiteral("AUTO 2"));
        QCOMPARE(comboText(w, "Natura_Tranz"), QStringLiteral("1.1"));
        QCOMPARE(comboText(w, "ModPlata"), QStringLiteral("000"));
        QCOMPARE(comboText(w, "Cod_Judet"), QStringLiteral("XXX"));
        QCOMPARE(comboText(w, "Vama_intrare"), QStringLiteral("080"));
        QCOMPARE(comboText(w, "Tara_Auto"), QStringLiteral("RO"));
        QCOMPARE(boxIn(w, "Financiar_1")->text(), QStringLiteral("Banca: XXX"));
        QVERIFY(w->findChild<QRadioButton*>(QStringLiteral("MARCI1"))->isChecked());
        QVERIFY(w->findChild<QCheckBox*>(QStringLiteral("Reclaculeaza_Art"))->isChecked());

        // Required fields, in their order: the file name first (SadFile is empty), then on.
        typeInto(w, "Tara_Tranzactie", QStringLiteral("DE"));
        // With little more than the country typed, the click must be refused. The check collects
        // the gaps instead of stopping at the first, which is why the message is split into lines
        // below.
        test::click(w, QStringLiteral("Cmd_Genereaza_SAD"));
        // One message names every missing box by the label the window shows for it.
        QStringList lines = MessageBox::log().last().text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.first(), QStringLiteral("Nume stocare fisier  -  Obligatoriu de completat !"));
        QVERIFY(lines.contains(QStringLiteral("Responsabil financiar (rand 1)  -  Obligatoriu de completat !")));
        QVERIFY(lines.contains(QStringLiteral("Nr referinta  -  Obligatoriu de completat !")));
        // Control names such as Financiar_0 contain an underscore and the labels do not, so an
        // underscore anywhere in the message means that a control name has reached the user in
        // place of its label.
        QVERIFY2(!MessageBox::log().last().text.contains(u'_'), qPrintable(MessageBox::log().last().text));
        typeInto(w, "SadFile", QStringLiteral("DV/1"));
        typeInto(w, "Nr_Referinta", QStringLiteral("R1"));
        typeInto(w, "Cod_declarant", QStringLiteral("D1"));
        typeInto(w, "Financiar_0", QStringLiteral("FIRMA"));
        typeInto(w, "Destinatar_0", QStringLiteral("FIRMA"));
        // A single blank counts as not filled in: the next click must still name "Destinatar (rand
        // 2)", while the file name, now typed, must be gone from the list.
        typeInto(w, "Destinatar_1", QStringLiteral(" "));
        test::click(w, QStringLiteral("Cmd_Genereaza_SAD"));
        lines = MessageBox::log().last().text.split(QStringLiteral("\r\n"));
        QVERIFY(lines.contains(QStringLiteral("Destinatar (rand 2)  -  Obligatoriu de completat !")));
        QVERIFY(!lines.contains(QStringLiteral("Nume stocare fisier  -  Obligatoriu de completat !")));
        typeInto(w, "Destinatar_1", QStringLiteral("STR 1"));
        typeInto(w, "CF_Destinatar", QStringLiteral("RO100"));
        if (boxIn(w, "Exportator_0")->text().isEmpty())
            typeInto(w, "Exportator_0", QStringLiteral("F1"));
        test::click(w, QStringLiteral("Cmd_Genereaza_SAD"));
        QCOMPARE(MessageBox::log().last().text,
                 sadFileNameRefusal(QStringLiteral("DV/1"))); // a name, not a path: refused before anything runs
        typeInto(w, "SadFile", QStringLiteral("DVI1"));
        // The count is taken before the click to prove that a successful generation shows exactly
        // one box, with no warning ahead of it.
        const int before = int(MessageBox::log().size());
        test::click(w, QStringLiteral("Cmd_Genereaza_SAD"));
        QCOMPARE(MessageBox::log().size(), before + 1);
        const QString path = dir.filePath(QStringLiteral("ASY/SAD/DVI1.SAD"));
        QVERIFY2(MessageBox::log().last().text.startsWith(QStringLiteral("A fost generat fisierul :\r\n")
                                                          + QDir::toNativeSeparators(path)),
                 qPrintable(MessageBox::log().last().text));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // 109 and 95 go with the import file; the export test reads its file with 93 and 79. A
        // change to the layout of either file must be followed in its own pair.
        const test::sad::SadFileParts parts = test::sad::readSadFile(file.readAll(), 109, 95);
        QCOMPARE(parts.field(15), QByteArray("4"));
        // The documents part starts with the number of documents, followed by their fields: index
        // 1 is the first one's code and index 3 its reference, taken from the request's
        // Document_Numar. value() yields an empty text past the end, so a short list fails the
        // comparison instead of asserting.
        QCOMPARE(parts.documents.value(0), QByteArray("4")); // the four preset documents
        QCOMPARE(parts.documents.value(1), QByteArray("1082"));
        QCOMPARE(parts.documents.value(3), QByteArray("IMP-1"));

        // The customs software's SAD folder gone: the writing fails with "EROARE: ", the error
        // number and the cause in Romanian, no success.
        file.close();
        // The file was closed first because Windows does not delete a file that is still open, and
        // the folder has to be gone before the next click.
        QVERIFY(QDir(dir.filePath(QStringLiteral("ASY/SAD"))).removeRecursively());
        const int shown = int(MessageBox::log().size());
        test::click(w, QStringLiteral("Cmd_Genereaza_SAD"));
        QCOMPARE(MessageBox::log().size(), shown + 1);
        // The error number is put in by the first arg(), which leaves %2 and %3 for the second.
        // That one takes both paths in a single call, so a percent sign inside the folder path
        // cannot be mistaken for a placeholder.
        QCOMPARE(MessageBox::log().last().text,
                 QStringLiteral("EROARE: %1 : Folderul %2 nu exista: fisierul %3 nu s-a putut scrie.")
                     .arg(ENOENT)
                     .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("ASY/SAD"))),
                          QDir::toNativeSeparators(path)));
        QCOMPARE(MessageBox::log().last().title, QStringLiteral("EROARE"));
    }

    // The gross mass learnt after the validation: a validated group whose line IMP-2/1 (article
    // 2) has its mass emptied in "Greutate bruta" is refused naming the article, the line and
    // the box; a negative mass is refused in the grid; the mass typed there is stored while the
    // entry stays validated, and the file declares article 2's 22 + 14.75 KG.
    void grossMassAfterValidation_data() { tarvix::test::addEngineRows(); }
    void grossMassAfterValidation()
    {
        TARVIX_ENGINE();
        test::sad::ImportGroupFirm f(engine);
        // Validation comes before the window opens, because the point of the test is that a mass
        // can still be changed on entries already validated.
        entries::validateGroup(f.firm, test::DutyGroupFixture::group());
        QTemporaryDir dir;
        AppState::instance().AsyFolder = dir.path() + QStringLiteral("/ASY/");
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("ASY/SAD")));
        QWidget* w = ui::WindowRegistry::instance().open(groupRequest());
        QVERIFY(w);
        typeImportHeader(w, QStringLiteral("DVG1"));
        test::click(w, QStringLiteral("Cmd_Greutate_Bruta"));
        // The mass window is a window of its own in the registry, so it is looked up there by name
        // and not among the children of the import window.
        QWidget* masses = ui::WindowRegistry::instance().find(QStringLiteral("Frm_Greutate_Bruta"));
        QVERIFY(masses && masses->isVisible());
        QCOMPARE(masses->windowTitle(), QStringLiteral("Greutate bruta"));
        auto* grid = masses->findChild<ui::DataGrid*>(QStringLiteral("GridGreutate"));
        QVERIFY(grid);
        QCOMPARE(grid->recordCount(), 5);
        QCOMPARE(grid->caption(entries::GrossMassRecords::Brut), QStringLiteral("Brut [Kg]"));
        // The row number is looked up once and used for three edits, so storing a mass must not
        // reorder the grid.
        const int row = massRow(*grid, QStringLiteral("IMP-2"), 1);
        QVERIFY(row >= 0);
        // An empty text typed into the mass must be stored as Null, not as 0; the query below
        // tells the two apart.
        QVERIFY(test::enterIntoCell(*grid, row, entries::GrossMassRecords::Brut, QString()));
        QVERIFY(grid->commitEdits());
        // Reads the mass straight from the database, past the grid. Null comes back as "-", and
        // the cast makes the value a text on both engines.
        const auto storedMass = [&] {
            return f.firm
                .scalar(QStringLiteral("SELECT COALESCE(CAST(Brut AS VARCHAR(40)), '-') FROM Magazie_Continut WHERE "
                                       "Document_Numar = 'IMP-2' AND Document_Pozitia = 1"))
                .toString();
        };
        QCOMPARE(storedMass(), QStringLiteral("-"));

        test::click(w, QStringLiteral("Cmd_Genereaza_SAD"));
        // One gap gives one line between the heading and the closing sentence. kOthersWhere is
        // absent because nothing but a gross mass is missing.
        QCOMPARE(MessageBox::log().last().text,
                 QStringLiteral("Nu s-a generat fisierul SAD: lipsesc valori ale pozitiilor declaratiei.\r\n"
                                "Articolul 2, pozitia 1 a intrarii IMP-2 din 16.03.2024: \"Brut [Kg]\"\r\n")
                     + kGrossWhere);
        QCOMPARE(MessageBox::log().last().title, QStringLiteral("EROARE"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("ASY/SAD/DVG1.SAD"))));

        // The cell takes "-1" and the refusal comes when the row is stored, which is why the
        // entering succeeds and commitEdits() fails. The row stays in edit, and the next value
        // simply replaces the bad one.
        QVERIFY(test::enterIntoCell(*grid, row, entries::GrossMassRecords::Brut, QStringLiteral("-1")));
        QVERIFY(!grid->commitEdits());
        QCOMPARE(MessageBox::log().last().text, QStringLiteral("Brut [Kg] nu poate fi negativ"));
        QVERIFY(test::enterIntoCell(*grid, row, entries::GrossMassRecords::Brut, QStringLiteral("14.75")));
        QVERIFY(grid->commitEdits());
        // Just the beginning is compared, since an engine may write the stored number with more
        // decimals, such as 14.7500.
        QVERIFY(storedMass().startsWith(QStringLiteral("14.75")));
        // The minimum over all entry headers is 1 when not a single entry has lost its validation
        // through the edits.
        QCOMPARE(f.firm.scalar(QStringLiteral("SELECT MIN(Validat) FROM Magazie_Antet")).toInt(), 1);
        // Closing may finish later in the event loop, so the next line waits for the registry to
        // drop the window instead of checking at once.
        test::click(masses, QStringLiteral("CmdInchide"));
        QTRY_VERIFY(!ui::WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Greutate_Bruta")));

        // The header typed before the refusal is still in the window, so this second click needs
        // nothing typed again.
        test::click(w, QStringLiteral("Cmd_Genereaza_SAD"));
        QVERIFY2(MessageBox::log().last().text.startsWith(QStringLiteral("A fost generat fisierul :")),
                 qPrintable(MessageBox::log().last().text));
        QFile file(dir.filePath(QStringLiteral("ASY/SAD/DVG1.SAD")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const test::sad::SadFileParts parts = test::sad::readSadFile(file.readAll(), 109, 95);
        QCOMPARE(parts.article(2, 16), QByteArray("36.75"));
    }

    // The gaps of an entry not yet validated, as its editor leaves them (the masses are no
    // required columns): each named by article, line and box, in the articles' order, and where
    // each box is.
    void lineGaps_data()
    {
        // The rows are written out here instead of coming from addEngineRows because three cases
        // are crossed with two engines, giving six rows. The engine's name leads each row name to
        // keep the names distinct.
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QStringList>("emptied"); // entry/position/column
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<QStringList>("where");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QString e = test::TestServer::engineName(engine) + QLatin1Char(' ');
            QTest::newRow(qPrintable(e + QStringLiteral("none"))) << engine << QStringList() << QStringList()
                                                                  << QStringList();
            QTest::newRow(qPrintable(e + QStringLiteral("net")))
                << engine << QStringList{QStringLiteral("IMP-1/3/Net")}
                << QStringList{QStringLiteral("Articolul 3, pozitia 3 a intrarii IMP-1 din 15.03.2024: \"Net [Kg]\"")}
                << QStringList{kOthersWhere};
            QTest::newRow(qPrintable(e + QStringLiteral("gross and net of two articles")))
                << engine << QStringList{QStringLiteral("IMP-2/1/Net"), QStringLiteral("IMP-1/1/Brut"),
                                         QStringLiteral("IMP-2/1/Brut")}
                << QStringList{QStringLiteral("Articolul 1, pozitia 1 a intrarii IMP-1 din 15.03.2024: \"Brut [Kg]\""),
                               QStringLiteral("Articolul 2, pozitia 1 a intrarii IMP-2 din 16.03.2024: \"Brut [Kg]\""),
                               QStringLiteral("Articolul 2, pozitia 1 a intrarii IMP-2 din 16.03.2024: \"Net [Kg]\"")}
                << QStringList{kGrossWhere, kOthersWhere};
        }
    }
    void lineGaps()
    {
        TARVIX_ENGINE();
        QFETCH(QStringList, emptied);
        QFETCH(QStringList, named);
        QFETCH(QStringList, where);
        test::sad::ImportGroupFirm f(engine);
        using L = entries::EntryLine::Column;
        for (const QString& what : emptied) {
            const QStringList parts = what.split(u'/');
            db::EntryKey key = parts.at(0) == QLatin1String("IMP-1") ? test::EntryFixture::entryKey()
                                                                    : test::DutyGroupFixture::secondEntry();
            // The entry is opened anew for each gap. IMP-2/1 loses its net mass and then its gross
            // mass in two separate edits, and the second must leave the first in place.
            const entries::EntryRecords records = entries::EntryRecords::open(f.firm, key, EditorMode::Modify);
            db::RecordSet& lines = *records.lines;
            // Turns true just when the line was found, moved to, changed and updated. A position
            // that does not exist therefore fails the check below with the gap's text, instead of
            // testing an entry left complete.
            bool stored = false;
            for (int row = 0; row < lines.rowCount() && !stored; ++row)
                if (lines.value(row, L::DocumentPozitia).toInt() == parts.at(1).toInt())
                    stored = lines.moveTo(row)
                             && lines.setValue(parts.at(2) == QLatin1String("Net") ? L::Net : L::Brut, QVariant())
                             && lines.update();
            QVERIFY2(stored, qPrintable(what));
        }
        // Stays empty when the check passes. An exception other than SadRefusal is not caught and
        // fails the test.
        QString refusal;
        try {
            checkImportSadLines(f.firm, test::DutyGroupFixture::group());
        } catch (const SadRefusal& e) {
            refusal = e.message();
        }
        if (named.isEmpty()) {
            QCOMPARE(refusal, QString());
            return;
        }
        // The expected text is the heading, the named gaps and the closing sentences, with a line
        // break between them and none at the end.
        QCOMPARE(refusal, (QStringList{QStringLiteral("Nu s-a generat fisierul SAD: lipsesc valori ale pozitiilor "
                                                      "declaratiei.")}
                           + named + where)
                              .join(QStringLiteral("\r\n")));
    }

    // The attached documents' grid: a code outside DocAtasate is refused, a code of it brings its
    // description (any letter case), a row needs its reference, deleting asks first.
    void documentsGrid_data() { tarvix::test::addEngineRows(); }
    void documentsGrid()
    {
        TARVIX_ENGINE();
        test::sad::ImportGroupFirm f(engine);
        QWidget* w = ui::WindowRegistry::instance().open(groupRequest());
        QVERIFY(w);
        auto* grid = w->findChild<ui::DataGrid*>(QStringLiteral("GridListaDOC"));
        QCOMPARE(grid->recordCount(), 4);
        // A code that is not in the list is refused while the cell is being entered, before any
        // storing of the row; a missing reference, further down, is found just when the row is
        // committed.
        QVERIFY(!test::enterIntoCell(*grid, 0, 0, QStringLiteral("9999")));
        QCOMPARE(MessageBox::log().last().text, QStringLiteral("Selectati o valoare din lista"));
        QCOMPARE(MessageBox::log().last().title, QStringLiteral("Mesaj"));
        QVERIFY(test::enterIntoCell(*grid, 0, 0, QStringLiteral("1103")));
        QVERIFY(grid->commitEdits());
        // Nothing was typed in column 1: the description followed from the code in column 0.
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("Document de transport"));
        // The four presets occupy rows 0 to 3, so row 4 is the grid's new row. It has a code but
        // no reference yet, and storing it must be refused.
        QVERIFY(test::enterIntoCell(*grid, 4, 0, QStringLiteral("1095")));
        grid->commitEdits();
        QCOMPARE(MessageBox::log().last().text, QStringLiteral("REFERINTA  -  Obligatoriu de completat !"));
        QVERIFY(test::enterIntoCell(*grid, 4, 2, QStringLiteral("DA")));
        QVERIFY(grid->commitEdits());
        // The cast is unchecked and relies on an ImportSadRequest opening a Frm_Genereaza_SAD.
        const QList<AttachedDocument> docs = static_cast<Frm_Genereaza_SAD*>(w)->documents();
        QCOMPARE(docs.size(), 5);
        QCOMPARE(docs.last().Doc_Descriere, QStringLiteral("Declaratie pt valoarea in vama"));
        // The date is optional: left empty, it stays an invalid QDate and does not become today's.
        QVERIFY(!docs.last().Doc_Data.isValid());
        // This box is no plain copy of the grid's first column: the grid holds five documents,
        // four codes are expected, and 1103, typed into row 0, comes third.
        QCOMPARE(boxIn(w, "Doc_Anexat_0")->text(), QStringLiteral("1082;1112;1103;1095"));
    }

    // "Generare SAD" again: the same group keeps the window's fields; another group loads it anew
    // and is the one generated.
    void anotherRowReloads_data() { tarvix::test::addEngineRows(); }
    void anotherRowReloads()
    {
        TARVIX_ENGINE();
        test::sad::ImportGroupFirm f(engine);
        QWidget* w = ui::WindowRegistry::instance().open(groupRequest());
        QVERIFY(w);
        // Serves as a marker: it comes from no preset, so it survives exactly as long as the
        // window is not loaded again.
        typeInto(w, "Nr_Referinta", QStringLiteral("KEPT"));
        ui::WindowRegistry::instance().open(groupRequest(QStringLiteral("CMR-7")));
        QCOMPARE(boxIn(w, "Nr_Referinta")->text(), QStringLiteral("KEPT"));
        ImportSadRequest other = groupRequest(QStringLiteral("CMR-8"));
        // The group key is what makes this a different group; the argument of groupRequest changed
        // just the text of the preceding document.
        other.group.Doc_Transport = QStringLiteral("CMR-8");
        ui::WindowRegistry::instance().open(other);
        // The pointer w from the first opening is still the one read, so the window is reused and
        // reloaded, not replaced.
        QCOMPARE(boxIn(w, "Nr_Referinta")->text(), QString());
        QCOMPARE(boxIn(w, "Doc_Precedent")->text(), QStringLiteral("Z-952-CMR-8"));
        QCOMPARE(static_cast<Frm_Genereaza_SAD*>(w)->request().group.Doc_Transport, QStringLiteral("CMR-8"));
    }

    // The export window: its presets, the kind's rule over the value options, a refusal right
    // after opening, and a return declaration written.
    void exportWindow_data() { tarvix::test::addEngineRows(); }
    void exportWindow()
    {
        TARVIX_ENGINE();
        test::sad::ClosedDeliveryFirm f(engine);
        QTemporaryDir dir;
        // Points to a folder that is not there, so that the generation below has to fall back to
        // the program's own folder.
        AppState::instance().AsyFolder = dir.filePath(QStringLiteral("nu-exista/"));
        QWidget* w = ui::WindowRegistry::instance().open(ExportSadRequest{f.declaration()});
        QVERIFY(w);
        const auto option = [w](const char* name) { return w->findChild<QRadioButton*>(QLatin1String(name)); };
        QVERIFY(option("MARCI3")->isChecked());
        QVERIFY(option("Val_1_1")->isChecked() && option("Val_2_2")->isChecked());
        QCOMPARE(comboText(w, "Fel_OP"), QStringLiteral("EX3"));
        QCOMPARE(comboText(w, "Cond_Livrare"), QStringLiteral("EXW"));
        test::click(w, QStringLiteral("Cmd_Genereaza_SAD"));
        QCOMPARE(MessageBox::log().last().text.split(QStringLiteral("\r\n")).first(),
                 QStringLiteral("Tara tranz  -  Obligatoriu de completat !"));

        // Choosing Mod_2 imposes Val_1_2 and Val_2_4 and locks the other options. Going back to
        // Mod_1 unlocks them and brings back the opening choice, Val_1_1 and Val_2_2. The last
        // click returns to Mod_2 for the declaration written below.
        option("Mod_2")->click();
        for (const char* name : {"Val_1_1", "Val_1_3", "Val_2_1", "Val_2_2", "Val_2_3"})
            QVERIFY2(!option(name)->isEnabled(), name);
        QVERIFY(option("Val_1_2")->isChecked() && option("Val_2_4")->isChecked());
        option("Mod_1")->click();
        QVERIFY(option("Val_2_1")->isEnabled());
        QVERIFY(option("Val_1_1")->isChecked() && option("Val_2_2")->isChecked());
        option("Mod_2")->click();

        typeInto(w, "Tara_Tranzactie", QStringLiteral("DE"));
        typeInto(w, "Tara_Export", QStringLiteral("DE"));
        typeInto(w, "Vama_intrare", QStringLiteral("ROBV0300"));
        typeInto(w, "SadFile", QStringLiteral("DVE1"));
        typeInto(w, "Nr_Referinta", QStringLiteral("R2"));
        typeInto(w, "Exportator_0", QStringLiteral("FIRMA"));
        typeInto(w, "Destinatar_0", QStringLiteral("B1"));
        typeInto(w, "Cod_declarant", QStringLiteral("D1"));
        typeInto(w, "CF_Exportator", QStringLiteral("RO100"));
        typeInto(w, "Financiar_0", QStringLiteral("FIRMA"));
        typeInto(w, "Cod_Judet", QStringLiteral("35"));
        test::click(w, QStringLiteral("Cmd_Genereaza_SAD"));
        const QList<MessageBox::Shown>& log = MessageBox::log();
        // Two boxes are expected in this order: the warning that the customs software is absent,
        // then the success naming the file. The missing folder is no error here, unlike a missing
        // SAD subfolder in the import test.
        QCOMPARE(log.at(log.size() - 2).text, QStringLiteral("Nu exista Asycuda"));
        const QString path = QDir(AppPaths::dataFolder()).filePath(QStringLiteral("System/SAD/DVE1.SAD"));
        QVERIFY2(log.last().text.contains(QDir::toNativeSeparators(path)), qPrintable(log.last().text));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const test::sad::SadFileParts parts = test::sad::readSadFile(file.readAll(), 93, 79);
        // The article refers to an earlier declaration as number, slash and date in dd.MM.yyyy
        // form.
        QCOMPARE(parts.article(1, 26), QByteArray("DV-S1/02.01.2024"));
        QVERIFY(parts.documents.isEmpty());
    }
};

// The windows need a full QApplication, which this macro creates. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestFrmGenereazaSad)
#include "tst_frm_genereaza_sad.moc"
