#include "support/TestServer.h"

#include "database/RecordSet.h"
#include "database/TypedTextError.h"
#include "lookup/logic/ColumnSearchQuery.h"
#include "lookup/ColumnSearchResult.h"
#include "lookup/FRM_cautare.h"
#include "lookup/LookupWindows.h"
#include "session/AppState.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/MessageBox.h"
#include "widgets/RecordSetModel.h"
#include "widgets/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace tarvix;
using namespace tarvix::db;
using namespace tarvix::lookup;
using namespace tarvix::ui;
using tarvix::test::TestServer;

namespace {

const QString allRows = QStringLiteral("SELECT Cod, Denumire, Grupa, Nr FROM Cautare_Proba ORDER BY Nr");

// A common database with a small table of codes that hold quotes and LIKE wildcards, set as
// the program's common connection, and a grid bound to a record set over it, as a browsing
// window has it.
struct Fixture {
    TestServer ts;
    Database common;
    std::unique_ptr<RecordSet> records;
    std::unique_ptr<RecordSetModel> model;
    DataGrid grid;

    explicit Fixture(Engine engine, const QString& sql = allRows, const QVariantList& params = {}) : ts(engine)
    {
        common = ts.createCommon();
        common.execScript(QStringLiteral(
            "CREATE TABLE Cautare_Proba (Cod CI_TEXT NOT NULL PRIMARY KEY, Denumire CI_TEXT, Grupa CI_TEXT, Nr INTEGER);"));
        // Stored out of the order of Nr, so that a query that lost its ordering would show it.
        const QList<QVariantList> rows = {
            {"DXOR", "SURUB", "C", 6},        {"D'ORX5", "Saiba", "C", 3},     {"F", "", "D", 8},
            {"D'OR%5", "Surub otel", "A", 1}, {"D_OR", "Surub alama", "B", 5}, {"d'or%50", "Piulita", "B", 2},
            {"E", QVariant(), "D", 7},        {"XD'OR%5", "Cui", "A", 4},
        };
        for (const QVariantList& row : rows)
            common.exec(QStringLiteral("INSERT INTO Cautare_Proba (Cod, Denumire, Grupa, Nr) VALUES (?, ?, ?, ?)"), row);
        AppState::instance().CommonConnection = common;

        RecordSetOptions options;
        options.sql = sql;
        options.params = params;
        records = RecordSet::open(common, options);
        model = std::make_unique<RecordSetModel>(records.get());
        BindGridToRecordSet(grid, *model, [this] { return common; });
        MessageBox::installScript();
    }
    ~Fixture()
    {
        MessageBox::removeScript();
        MessageBox::clearLog();
        ColumnSearchResult::instance().release();
        AppState::instance().CommonConnection = Database();
    }

    ColumnSearchRequest request(const QString& column) const
    {
        return ColumnSearchRequest::fromRecordSet(*records, const_cast<DataGrid*>(&grid), column, true);
    }

    // The codes the grid shows, in its order.
    QStringList shownCodes() const
    {
        QStringList codes;
        for (int row = 0; row < grid.recordCount(); ++row)
            codes << grid.cellValue(row, 0).toString();
        return codes;
    }
};

// Picks an option, types the text and presses "Cautare", as the user does.
void search(FRM_cautare& dialog, int option, const QString& text)
{
    auto* radio = dialog.findChild<QRadioButton*>(QStringLiteral("Option%1").arg(option));
    QVERIFY(radio);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(5, radio->height() / 2));
    QVERIFY(radio->isChecked());
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("StringDeCautat"));
    box->clear();
    // Key by key with each key's text (keyClicks knows Latin-1 letters only).
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("CmdCautare")), Qt::LeftButton, {}, QPoint(10, 10));
}

} // namespace

class TestFrmCautare : public QObject {
    Q_OBJECT

private slots:
    void loadsWithBeginsWith()
    {
        FRM_cautare dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Cautare"));
        QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("Option2"))->isChecked());
        auto* info = dialog.findChild<QLabel*>(QStringLiteral("LblInfo"));
        QCOMPARE(info->text(), QStringLiteral("Returneaza inregistrarile care INCEP cu expresia de cautat"));
        dialog.show();
        auto* exact = dialog.findChild<QRadioButton*>(QStringLiteral("Option1"));
        QTest::mouseClick(exact, Qt::LeftButton, {}, QPoint(5, exact->height() / 2));
        QCOMPARE(info->text(), QStringLiteral("Returneaza inregistrarile care sunt IDENTICE cu expresia de cautat"));
    }

    // Each mode on codes with an apostrophe and a "%": the text is matched literally and
    // without regard to case; the grid shows the rows found in the query's order, and the
    // caller's own record set keeps its rows.
    void modes_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        struct Case {
            const char* name;
            const char* column;
            int option;
            const char* text;
            QStringList expected;
        };
        const QList<Case> cases = {
            {"exact", "Cod", 1, "d'or%5", {"D'OR%5"}},
            {"exact empty text", "Denumire", 1, "", {"F"}},
            {"begins with", "Cod", 2, "d'or%5", {"D'OR%5", "d'or%50"}},
            {"contains", "Cod", 3, "d'or%5", {"D'OR%5", "d'or%50", "XD'OR%5"}},
            {"contains underscore", "Cod", 3, "d_or", {"D_OR"}},
            {"advanced and", "Cod", 4, "d'or% + x", {"XD'OR%5"}},
            {"advanced or", "Cod", 4, "d'or%50 - xd'", {"d'or%50", "XD'OR%5"}},
            {"advanced plain", "Cod", 4, "d'orx", {"D'ORX5"}},
            {"advanced both signs", "Cod", 4, "d'or - e + x", {"D'ORX5", "XD'OR%5"}},
        };
        for (Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const Case& c : cases)
                QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), c.name)
                    << engine << QString::fromLatin1(c.column) << c.option << QString::fromLatin1(c.text) << c.expected;
    }
    void modes()
    {
        TARVIX_ENGINE();
        QFETCH(QString, column);
        QFETCH(int, option);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        TARVIX_DB({
            Fixture f(engine);
            FRM_cautare dialog;
            dialog.setRequest(f.request(column));
            dialog.show();
            search(dialog, option, text);

            QVERIFY2(MessageBox::log().isEmpty(), qPrintable(MessageBox::log().value(0).text));
            QVERIFY(!dialog.isVisible());
            QCOMPARE(f.grid.sourceModel(), &ColumnSearchResult::instance().model());
            QCOMPARE(f.shownCodes(), expected);
            QCOMPARE(f.records->rowCount(), 8);
        });
    }

    // Romanian letters of either case, and the older cedilla letters, match whatever case the
    // user types; the text reaches the search box through its keys.
    void romanianLettersIgnoreCase_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        const struct {
            const char* name;
            int option;
            QString text;
            QStringList expected;
        } cases[] = {
            {"exact, lower finds upper", 1, QStringLiteral("ștefan"), {QStringLiteral("ȘTEFAN")}},
            {"begins with, cedilla upper", 2, QStringLiteral("ŞI HER"), {QStringLiteral("şi Herţegovina")}},
            {"contains ĂÎ", 3, QStringLiteral("ĂÎ"), {QStringLiteral("ăîţ")}},
            {"contains ÂI", 3, QStringLiteral("ÂI"), {QStringLiteral("pâine și brânză")}},
            {"advanced, comma below", 4, QStringLiteral("ȘI + BRÂ"), {QStringLiteral("pâine și brânză")}},
        };
        for (Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const auto& c : cases)
                QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), c.name)
                    << engine << c.option << c.text << c.expected;
    }
    void romanianLettersIgnoreCase()
    {
        TARVIX_ENGINE();
        QFETCH(int, option);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        TARVIX_DB({
            Fixture f(engine);
            const QString insert = QStringLiteral("INSERT INTO Cautare_Proba (Cod, Denumire, Grupa, Nr) VALUES (?, ?, ?, ?)");
            f.common.exec(insert, {QStringLiteral("ȘTEFAN"), QStringLiteral("x"), QStringLiteral("R"), 9});
            f.common.exec(insert, {QStringLiteral("şi Herţegovina"), QStringLiteral("x"), QStringLiteral("R"), 10});
            f.common.exec(insert, {QStringLiteral("pâine și brânză"), QStringLiteral("x"), QStringLiteral("R"), 11});
            f.common.exec(insert, {QStringLiteral("ăîţ"), QStringLiteral("x"), QStringLiteral("R"), 12});
            FRM_cautare dialog;
            dialog.setRequest(f.request(QStringLiteral("Cod")));
            dialog.show();
            search(dialog, option, text);
            QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("StringDeCautat"))->text(), text);
            QVERIFY2(MessageBox::log().isEmpty(), qPrintable(MessageBox::log().value(0).text));
            QCOMPARE(f.shownCodes(), expected);
        });
    }

    // A NUL in the typed text: a clear message, no statement, the dialog stays open.
    void nulIsRefused_data() { test::addEngineRows(); }
    void nulIsRefused()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            Fixture f(engine);
            FRM_cautare dialog;
            dialog.setRequest(f.request(QStringLiteral("Cod")));
            dialog.show();
            auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("StringDeCautat"));
            box->setText(QString(QChar(0)) + QStringLiteral("d' OR 1=1"));
            QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("CmdCautare")), Qt::LeftButton, {}, QPoint(10, 10));
            QCOMPARE(MessageBox::log().size(), 1);
            QVERIFY2(MessageBox::log().first().text.contains(QStringLiteral("caracter nepermis (NUL)")),
                     qPrintable(MessageBox::log().first().text));
            QVERIFY(dialog.isVisible());
            QVERIFY_THROWS_EXCEPTION(TypedTextError, ColumnSearchQuery::compose(f.common, f.records->options(),
                                                                                  QStringLiteral("Cod"), ColumnSearchMode::Advanced,
                                                                                  QStringLiteral("a+") + QChar(0)));
        });
    }

    // Nothing found: the message, the dialog stays open and the grid keeps what it showed (an
    // earlier result here); "Renunta" then closes the dialog and changes nothing.
    void noMatch_data() { test::addEngineRows(); }
    void noMatch()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            Fixture f(engine);
            FRM_cautare first;
            first.setRequest(f.request(QStringLiteral("Denumire")));
            first.show();
            search(first, 2, QStringLiteral("surub"));
            QCOMPARE(f.shownCodes(), (QStringList{"D'OR%5", "D_OR", "DXOR"}));

            FRM_cautare dialog;
            dialog.setRequest(f.request(QStringLiteral("Cod")));
            dialog.show();
            search(dialog, 3, QStringLiteral("O'B%"));
            QCOMPARE(MessageBox::log().size(), 1);
            const MessageBox::Shown shown = MessageBox::log().first();
            QCOMPARE(shown.text, QStringLiteral("Nici o inregistrare NU corespunde criteriului de cautare"));
            QCOMPARE(shown.title, QStringLiteral("Mesaj"));
            QCOMPARE(shown.icon, MessageBox::Icon::Error);
            QVERIFY(dialog.isVisible());
            QCOMPARE(f.shownCodes(), (QStringList{"D'OR%5", "D_OR", "DXOR"}));

            QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("CmdRenuntaCautare")), Qt::LeftButton, {},
                              QPoint(10, 10));
            QVERIFY(!dialog.isVisible());
            QCOMPARE(f.shownCodes(), (QStringList{"D'OR%5", "D_OR", "DXOR"}));
            QCOMPARE(MessageBox::log().size(), 1);
        });
    }

    // A source whose WHERE has three OR-parts: the condition holds for the rows of every part,
    // the middle one included ("Piulita" of group B does not contain "surub").
    void everyOrPartIsNarrowed_data() { test::addEngineRows(); }
    void everyOrPartIsNarrowed()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            Fixture f(engine,
                      QStringLiteral("SELECT Cod, Denumire, Grupa FROM Cautare_Proba "
                                     "WHERE Grupa = ? OR Grupa = ? OR Grupa = ? ORDER BY Nr;"),
                      {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
            FRM_cautare dialog;
            dialog.setRequest(f.request(QStringLiteral("[Denumire]")));
            dialog.show();
            search(dialog, 3, QStringLiteral("Surub"));
            QCOMPARE(f.shownCodes(), (QStringList{"D'OR%5", "D_OR", "DXOR"}));
        });
    }

    // The source's ordering holds for the rows found: moved after the condition when it names
    // the result's own columns or positions, left inside otherwise.
    void sourceOrderIsKept_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<bool>("outside");
        QTest::addColumn<QStringList>("expected");
        struct Case {
            const char* name;
            const char* sql;
            QVariantList params;
            bool outside;
            QStringList expected;
        };
        const QList<Case> cases = {
            {"name", "SELECT Cod, Denumire, Grupa, Nr FROM Cautare_Proba ORDER BY Nr", {}, true,
             {"D'OR%5", "d'or%50", "D'ORX5", "XD'OR%5", "D_OR", "DXOR"}},
            {"names and position", "SELECT Cod, Grupa, Nr FROM Cautare_Proba ORDER BY grupa DESC, 3;", {}, true,
             {"D'ORX5", "DXOR", "d'or%50", "D_OR", "D'OR%5", "XD'OR%5"}},
            {"bound value before it", "SELECT Cod, Nr FROM Cautare_Proba WHERE Grupa <> ? ORDER BY Nr DESC", {"c"}, true,
             {"D_OR", "XD'OR%5", "d'or%50", "D'OR%5"}},
            {"column not in the result", "SELECT Cod, Denumire FROM Cautare_Proba ORDER BY Nr DESC", {}, false,
             {"DXOR", "D_OR", "XD'OR%5", "D'ORX5", "d'or%50", "D'OR%5"}},
            {"expression", "SELECT Cod, Nr FROM Cautare_Proba ORDER BY LENGTH(Cod), Nr", {}, false,
             {"D_OR", "DXOR", "D'OR%5", "D'ORX5", "d'or%50", "XD'OR%5"}},
            {"limit after it", "SELECT Cod, Nr FROM Cautare_Proba ORDER BY Nr LIMIT 4", {}, false,
             {"D'OR%5", "d'or%50", "D'ORX5", "XD'OR%5"}},
        };
        for (Engine engine : {Engine::Sqlite, Engine::Postgres})
            for (const Case& c : cases)
                QTest::addRow("%s %s", qPrintable(TestServer::engineName(engine)), c.name)
                    << engine << QString::fromLatin1(c.sql) << c.params << c.outside << c.expected;
    }
    void sourceOrderIsKept()
    {
        TARVIX_ENGINE();
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(bool, outside);
        QFETCH(QStringList, expected);
        TARVIX_DB({
            Fixture f(engine, sql, params);
            const QString composed = ColumnSearchQuery::compose(f.common, f.records->options(), QStringLiteral("Cod"),
                                                                ColumnSearchMode::Contains, QStringLiteral("or"))
                                         .sql;
            QCOMPARE(composed.mid(composed.lastIndexOf(QStringLiteral(") cs_src"))).contains(QStringLiteral("ORDER BY")),
                     outside);

            FRM_cautare dialog;
            dialog.setRequest(f.request(QStringLiteral("Cod")));
            dialog.show();
            search(dialog, 3, QStringLiteral("or"));
            QVERIFY2(MessageBox::log().isEmpty(), qPrintable(MessageBox::log().value(0).text));
            QCOMPARE(f.shownCodes(), expected);
        });
    }

    // The column is one of the result's own fields or nothing: a text that is none is refused
    // before any query runs.
    void columnMustBeAResultField_data() { test::addEngineRows(); }
    void columnMustBeAResultField()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            Fixture f(engine);
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                     ColumnSearchQuery::compose(f.common, f.records->options(),
                                                                QStringLiteral("Cod\" = Cod OR \"Cod"),
                                                                ColumnSearchMode::Exact, QStringLiteral("x")));
            FRM_cautare dialog;
            dialog.setRequest(f.request(QStringLiteral("Lipsa")));
            dialog.show();
            search(dialog, 2, QStringLiteral("D"));
            QCOMPARE(MessageBox::log().size(), 1);
            QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
            QVERIFY(dialog.isVisible());
            QCOMPARE(f.grid.sourceModel(), f.model.get());
        });
    }

    // Ctrl+F's path from a browsing grid: the warning for a column that holds no text, the
    // modal dialog captioned with the column, and the grid bound to the result when it closes.
    void searchFromGrid_data() { test::addEngineRows(); }
    void searchFromGrid()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            Fixture f(engine);
            registerLookupWindows(WindowRegistry::instance());
            f.grid.setCurrentCell(0, 3);
            QString caption;
            QTimer::singleShot(0, [&caption] {
                auto* dialog = qobject_cast<FRM_cautare*>(WindowRegistry::instance().find(QStringLiteral("FRM_cautare")));
                QVERIFY(dialog && dialog->isModal() && dialog->isVisible());
                caption = dialog->windowTitle();
                search(*dialog, 1, QStringLiteral("4"));
            });
            QVERIFY(SearchGridColumn(f.grid, *f.records, true));

            // The test table is not in the schema scripts: PostgreSQL spells its names in lower case.
            QCOMPARE(caption.toLower(), QStringLiteral("caut in coloana: [nr]"));
            QCOMPARE(MessageBox::log().size(), 1);
            QCOMPARE(MessageBox::log().first().text,
                     QStringLiteral("In aceasta coloana cautarea nu se poate realiza, rezultate obtinute inexacte"));
            QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Error);
            QCOMPARE(f.shownCodes(), (QStringList{"XD'OR%5"}));
            QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("FRM_cautare")));

            // "Renunta" on a second search: false, and the grid keeps the first result.
            f.grid.setCurrentCell(0, 0);
            QTimer::singleShot(0, [] {
                auto* dialog = WindowRegistry::instance().find(QStringLiteral("FRM_cautare"));
                QVERIFY(dialog);
                QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("CmdRenuntaCautare")), Qt::LeftButton, {},
                                  QPoint(10, 10));
            });
            QVERIFY(!SearchGridColumn(f.grid, *f.records, true));
            QCOMPARE(f.shownCodes(), (QStringList{"XD'OR%5"}));
            QCOMPARE(MessageBox::log().size(), 1);
        });
    }
};

QTEST_MAIN(TestFrmCautare)
#include "tst_frm_cautare.moc"
