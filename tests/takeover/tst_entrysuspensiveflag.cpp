/*
 * Checks that an import entry is stored with the suspensive flag of its kind, however the entry is
 * made, and that the kind lookup itself gives the right flag. A test row picks an engine, a way of
 * making the entry and one of two kinds. The kinds are stored in the common database first, then
 * one helper makes the same entry in the firm database, and the stored header and the register are
 * read back. The helpers fail through QVERIFY, which leaves only the helper, so the caller has to
 * ask afterwards whether the test has already failed.
 */
#include "ReaderFixtures.h"

#include "entries/EntryEditorSession.h"
#include "support/OperationKindFixture.h"
#include "support/ShownTexts.h"

#include "discharge/logic/DeclarationBalances.h"
#include "entries/EntryWindows.h"
#include "entries/logic/EntryColumns.h"
#include "entries/logic/EntryKindFlags.h"
#include "lookup/LookupWindows.h"
#include "takeover/logic/PackageQueries.h"
#include "takeover/logic/PackageTakeOver.h"
#include "takeover/logic/SourceReader.h"
#include "takeover/logic/TakeOverEntry.h"
#include "support/CellTyping.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::takeover;
using tarvix::db::Engine;
using tarvix::test::EditorSession;
using tarvix::test::EntryFixture;
using L = tarvix::entries::EntryLine::Column;

namespace {

// The three ways an import entry is made.
enum class Path { Editor, SingleTakeOver, PackageTakeOver };

// A kind of the kinds editor: the import under inward processing (suspensive) and the final
// import, both customs operations.
struct KindCase {
    const char* code;
    // Operation and regime are used twice: to store the kind in the common database and to fill
    // the take-over header or options. Both uses read this one record, so the entry and the stored
    // kind cannot drift apart.
    const char* operation;
    const char* regime;
    // Serves as input when the kind is stored; the expected flag comes from the test row, which
    // picks the constant with the same value.
    bool suspensive;
};
constexpr KindCase kSuspensive{"IM5S", "IM5", "5100", true};
constexpr KindCase kFinal{"IM40", "IM4", "4000", false};

// Every entry is D-1 of 20.03.2024 in warehouse M1, goods kind MA, declaration 418 of the same
// day, one line of 5 units of MP1 (base unit BUC, its customs code in the sample tariff).
const QDate kDate(2024, 3, 20);
// The number is also the key for reading the entry back, and the declaration number is what the
// register rows are filtered by, so all three ways must use these same two texts.
const QString kNumber = QStringLiteral("D-1"), kDeclaration = QStringLiteral("418");

// Gives 20.03.2024, the form used in the take-over header, the package options and the package
// file. The editor's boxes are filled with the ISO form 2024-03-20 instead.
QString typedDate()
{
    return kDate.toString(QStringLiteral("dd.MM.yyyy"));
}

// The entry editor: a new entry typed in, its kind chosen from the list, its one line entered.
void makeInEditor(EditorSession& s, const KindCase& kind)
{
    QVERIFY(s.open(EditorMode::Add));
    s.box(QStringLiteral("GEN_TXT_DocumentNumar"))->setText(kNumber);
    s.box(QStringLiteral("GEN_TXT_DocumentData"))->setText(kDate.toString(Qt::ISODate));
    QVERIFY(s.choose(QStringLiteral("GEN_Combo_CodMagazie"), QStringLiteral("M1")));
    QVERIFY(s.choose(QStringLiteral("GEN_Combo_CodIntrare"), QStringLiteral("MA")));
    QVERIFY(s.choose(QStringLiteral("GEN_Combo_Provenienta"), QStringLiteral("IM")));
    QVERIFY(s.choose(QStringLiteral("GEN_Combo_Furnizor"), QStringLiteral("F1")));
    QVERIFY(s.choose(QStringLiteral("GEN_Combo_Moneda"), QStringLiteral("EUR")));
    s.box(QStringLiteral("GEN_TXT_Curs"))->setText(EditorSession::typed(QStringLiteral("4.9735")));
    // Only the code is chosen here. Unlike the two take-overs, this way sets no operation or
    // regime of its own.
    QVERIFY(s.choose(QStringLiteral("IMP_Combo_Fel_Intrare"), QLatin1String(kind.code)));
    s.box(QStringLiteral("IMP_TXT_DVNumar"))->setText(kDeclaration);
    s.box(QStringLiteral("IMP_TXT_DVData"))->setText(kDate.toString(Qt::ISODate));
    // The grid gets the focus before the cells of row 0 are typed into, position first, then
    // article, then quantity.
    test::focusGrid(s.grid);
    QVERIFY(test::enterIntoCell(*s.grid, 0, L::DocumentPozitia, QStringLiteral("1")));
    QVERIFY(test::enterIntoCell(*s.grid, 0, L::CodMaPf, QStringLiteral("MP1")));
    QVERIFY(test::enterIntoCell(*s.grid, 0, L::CantitateSupl, QStringLiteral("5")));
    // The line has to be committed before the session closes. If the commit is refused, the
    // failure text lists what was shown to the user, joined with a bar.
    QVERIFY2(s.grid->commitEdits(), qPrintable(test::shownTexts().join(u'|')));
    s.close();
}

// The single take-over: a file of one line, the header as the window holds it once the kind
// is chosen (its operation and regime copied).
void makeBySingleTakeOver(const db::Database& firm, const KindCase& kind)
{
    // Two columns separated by semicolons, so the line "MP1;5" gives article MP1 and a
    // supplementary quantity of 5. Everything else about the entry comes from the header and the
    // defaults.
    const ImportModel model =
        test::delimitedModel(QStringLiteral(";"), QStringLiteral("RO"), false,
                             {test::modelColumn(1, QStringLiteral("Cod_MA_PF")),
                              test::modelColumn(2, QStringLiteral("Cantitate_Supl"), QStringLiteral("NUMBER"))});
    // The folder and its file are deleted when this function returns, so the reading has to happen
    // within it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Factura.txt"));
    test::writeBytes(path, "MP1;5\r\n");
    const BufferRecordset buffer = readSource(model, path, QString(), ReaderSettings());
    // Checked before use because the buffer is dereferenced for the take-over below.
    QVERIFY(buffer);
    EntryTakeOverHeader h;
    h.DocumentNumar = kNumber;
    h.DocumentData = typedDate();
    h.CodMagazie = QStringLiteral("M1");
    h.CodIntrare = QStringLiteral("MA");
    h.Provenienta = QStringLiteral("IM");
    h.CodFurnizor = QStringLiteral("F1");
    h.Moneda = QStringLiteral("EUR");
    h.CursSchimb = Decimal::fromString(u"4.9735");
    // Code, operation and regime are set together from one kind; the suspensive value is not
    // passed, so the take-over has to arrive at the flag without being told it.
    h.FelImport = QLatin1String(kind.code);
    h.FelOp = QLatin1String(kind.operation);
    h.Regim = QLatin1String(kind.regime);
    h.DvNumar = kDeclaration;
    h.DvData = typedDate();
    h.DocTransport = QStringLiteral("CMR-1");
    h.IncotermsCod = QStringLiteral("EXW");
    h.IncotermsLoc = QStringLiteral("Berlin");
    // Fills what the two-column file does not give: the unit, here the base unit of MP1, the
    // preference and the country of origin.
    EntryTakeOverDefaults d;
    d.UM = QStringLiteral("BUC");
    d.Preferinte = QStringLiteral("100");
    d.TaraOrigine = QStringLiteral("DE");
    const TakeOverOutcome out = takeOverEntry(firm, h, d, model, *buffer);
    QVERIFY2(out.written, qPrintable(out.message));
}

// The package take-over: a package of one document, the frame's kind chosen in its box.
void makeByPackageTakeOver(const db::Database& firm, const KindCase& kind)
{
    ImportModel model = test::delimitedModel(QStringLiteral(";"), QStringLiteral("RO"), false, {});
    model.Nume_Structura = QStringLiteral("Pachet");
    // File columns 1 and 2 appear twice: once marked true, beside supplier and declaration number,
    // and once unmarked, beside article and quantity. The document number and date thus belong to
    // both sets, and one file line can describe a document and its position.
    model.columns = {test::modelColumn(1, QStringLiteral("Document_Numar"), QStringLiteral("TEXT"), true),
                     test::modelColumn(2, QStringLiteral("Document_Data"), QStringLiteral("TEXT"), true),
                     test::modelColumn(3, QStringLiteral("Cod_Furnizor"), QStringLiteral("TEXT"), true),
                     test::modelColumn(4, QStringLiteral("DV_Numar"), QStringLiteral("TEXT"), true),
                     test::modelColumn(1, QStringLiteral("Document_Numar")),
                     test::modelColumn(2, QStringLiteral("Document_Data")),
                     test::modelColumn(5, QStringLiteral("Cod_MA_PF")),
                     test::modelColumn(6, QStringLiteral("Cantitate"), QStringLiteral("NUMBER"))};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pachet.txt"));
    // The line written is "D-1;20.03.2024;F1;418;MP1;5", its fields in the order of column numbers
    // 1 to 6 in the model.
    test::writeBytes(path, (QStringList{kNumber, typedDate(), QStringLiteral("F1"), kDeclaration,
                                        QStringLiteral("MP1"), QStringLiteral("5")}
                                .join(u';')
                            + QStringLiteral("\r\n"))
                               .toLatin1());
    // Holds what the file line lacks: warehouse, goods kind, import kind and declaration date.
    // Supplier, document number and declaration number come from the file.
    EntryPackageOptions o;
    o.model = model;
    o.CodMagazie = QStringLiteral("M1");
    o.CodIntrare = QStringLiteral("MA");
    o.FelImport = QLatin1String(kind.code);
    o.FelOp = QLatin1String(kind.operation);
    o.Regim = QLatin1String(kind.regime);
    o.DvData = typedDate();
    // The same file is read twice with the same model, once for header rows and once for position
    // rows.
    const EntryPackageResult r =
        takeOverEntryPackage(firm, ReadPackageHeaderRows(model, path, QString(), ReaderSettings()),
                             ReadPackagePositionRows(model, path, QString(), ReaderSettings()), o);
    // The refusal is checked before the count so that a refused package fails with its reason
    // rather than with a bare 0 against 1.
    QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
    QCOMPARE(r.documentsWritten, 1);
}

// The register of suspended declarations' rows of declaration 418: number, initial and
// remaining quantity.
QStringList registerRowsOf418(const db::Database& firm)
{
    // The selection is left at its defaults, so the narrowing to declaration 418 is done in the
    // loop. An entry of 5 units with nothing discharged gives "418 5 5"; with no matching row the
    // list is empty.
    const db::ResultSet rows = discharge::dvotRegister(firm, discharge::DischargeSelection{}, kDate);
    QStringList shown;
    for (int row = 0; row < rows.rowCount(); ++row)
        if (rows.value(row, QStringLiteral("DV_Numar")).toString() == kDeclaration)
            shown << QStringList{rows.value(row, QStringLiteral("DV_Numar")).toString(),
                                 test::shortNumber(rows.value(row, QStringLiteral("CantitateInitiala"))),
                                 test::shortNumber(rows.value(row, QStringLiteral("CantitateRamasa")))}
                         .join(u' ');
    return shown;
}

} // namespace

// Lets a QVariant hold the enum, which the test data table needs. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Path)

class TestEntrySuspensiveFlag : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test function, so the shared registry is filled a
    // single time for all rows.
    void initTestCase()
    {
        registerEntryWindows(ui::WindowRegistry::instance());
        lookup::registerLookupWindows(ui::WindowRegistry::instance());
    }

    // Each way of making an entry gives it the suspensive flag of its kind: the entry under
    // the suspensive kind is in the register of suspended declarations with its 5 units open,
    // the one under the final kind is not.
    void flagFollowsTheKind_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<Path>("path");
        QTest::addColumn<bool>("suspensive");
        // Two engines, three ways and two kinds make 12 rows, with the engine, the way and the
        // kind in each row name.
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray e = test::TestServer::engineName(engine).toLatin1();
            for (const auto& [path, name] : {std::pair{Path::Editor, "editor"},
                                             std::pair{Path::SingleTakeOver, "single take-over"},
                                             std::pair{Path::PackageTakeOver, "package take-over"}}) {
                QTest::newRow(e + " " + name + " suspensive") << engine << path << true;
                QTest::newRow(e + " " + name + " final") << engine << path << false;
            }
        }
    }
    void flagFollowsTheKind()
    {
        TARVIX_ENGINE();
        QFETCH(Path, path);
        QFETCH(bool, suspensive);
        // Both choices are constants of static lifetime, so the reference stays valid for the
        // whole test.
        const KindCase& kind = suspensive ? kSuspensive : kFinal;
        EditorSession s(engine);
        const db::Database& firm = s.session.firm;
        // Both kinds are stored before the entry is made, whichever one the row uses, so a wrong
        // match would show: the editor's list and the lookup have a second kind to confuse it
        // with.
        TARVIX_DB({
            for (const KindCase& k : {kSuspensive, kFinal})
                test::addOperationKind(s.session.common, QLatin1String(k.code), QStringLiteral("Fel"),
                                       QLatin1String(k.operation), QLatin1String(k.regime), k.suspensive);
        });
        // Clears messages logged so far, so that the check for shown texts after the switch
        // concerns the making of the entry.
        ui::MessageBox::clearLog();
        switch (path) {
        case Path::Editor:
            makeInEditor(s, kind);
            break;
        case Path::SingleTakeOver:
            makeBySingleTakeOver(firm, kind);
            break;
        case Path::PackageTakeOver:
            makeByPackageTakeOver(firm, kind);
            break;
        }
        // A failed QVERIFY in a helper returns only to this point. Without this exit the checks
        // below would run on an entry that may not exist and bury the first failure.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(test::shownTexts(), QStringList());
        // Looks at the result twice: the flag in the stored header, 1 or 0, and its effect, the
        // row "418 5 5" in the register or none.
        TARVIX_DB({
            const db::ResultSet stored =
                firm.query(QStringLiteral("SELECT Fel_Import, OP_SUSPENSIVA FROM Magazie_Antet WHERE Document_Numar = ?"),
                           {kNumber});
            QCOMPARE(stored.rowCount(), 1);
            QCOMPARE(stored.value(0, 0).toString(), QLatin1String(kind.code));
            QCOMPARE(test::shortNumber(stored.value(0, 1)), suspensive ? QStringLiteral("1") : QStringLiteral("0"));
            QCOMPARE(registerRowsOf418(firm), suspensive ? QStringList{QStringLiteral("418 5 5")} : QStringList());
        });
    }

    // A kind that is no customs operation, a code the kinds do not hold and no kind at all give
    // no suspensive flag; the code is found without regard to case.
    void flagOfAKindCode_data()
    {
        QTest::addColumn<Engine>("engine");
        // A QVariant rather than a string, so that the last row can pass no value at all, which
        // differs from the blank text of the row before it.
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<int>("flag");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray e = test::TestServer::engineName(engine).toLatin1();
            QTest::newRow(e + " suspensive") << engine << QVariant(QStringLiteral("IM5S")) << 1;
            // The kind is stored as "IM5S", so this row finds it only if case is ignored.
            QTest::newRow(e + " other case") << engine << QVariant(QStringLiteral("im5s")) << 1;
            QTest::newRow(e + " final") << engine << QVariant(QStringLiteral("IM40")) << 0;
            QTest::newRow(e + " no customs operation") << engine << QVariant(QStringLiteral("RO-S")) << 0;
            QTest::newRow(e + " unknown") << engine << QVariant(QStringLiteral("XX")) << 0;
            QTest::newRow(e + " blank") << engine << QVariant(QStringLiteral(" ")) << 0;
            QTest::newRow(e + " none") << engine << QVariant() << 0;
        }
    }
    void flagOfAKindCode()
    {
        TARVIX_ENGINE();
        QFETCH(QVariant, code);
        QFETCH(int, flag);
        // Each row builds fresh databases with the same three kinds, then asks through the firm
        // and through the common connection; both must give the same flag.
        TARVIX_DB({
            test::FirmDatabases f(engine);
            test::addOperationKind(f.common, QStringLiteral("IM5S"), QStringLiteral("Fel"), QStringLiteral("IM5"),
                                   QStringLiteral("5100"), true);
            test::addOperationKind(f.common, QStringLiteral("IM40"), QStringLiteral("Fel"), QStringLiteral("IM4"),
                                   QStringLiteral("4000"), false);
            // Saved with the suspensive box ticked and "Operatiune Vamala" not: stored as neither.
            test::addOperationKind(f.common, QStringLiteral("RO-S"), QStringLiteral("Fel"), QString(), QString(), true,
                                   {}, false);
            QCOMPARE(entries::suspensiveFlagOfKind(f.firm, code), flag);
            QCOMPARE(entries::suspensiveFlagOfKind(f.common, code), flag);
        });
    }
};

// The editor test opens windows, so the program needs a full application object and not the
// guiless main.
QTEST_MAIN(TestEntrySuspensiveFlag)
#include "tst_entrysuspensiveflag.moc"
