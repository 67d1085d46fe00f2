#include "support/Click.h"
#include "support/DeliveryFixture.h"
#include "support/DeliveryListProbe.h"
#include "support/DeliveryListRows.h"
#include "support/EntryListRows.h"
#include "support/ShownTexts.h"

#include "deliveries/DeliveryListWindows.h"
#include "entries/EntryWindows.h"
#include "widgets/ListColumnOrder.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <memory>

using namespace tarvix;
using tarvix::test::TestServer;
using tarvix::ui::WindowRegistry;

namespace {

// One kind of document list, as the contract below reads it: its fixture and sample rows
// (besides the fixture's document, three more; numbers <prefix>-1 … -4, see the sample's
// comment), the list opened on them, the selected document as other windows take it, and the
// kind's names.
struct ListKind {
    const char* name;
    QString prefix;      // of the document numbers
    QString windowName;  // also that of its column-order file
    QString listName;    // the grid
    QString headerTable; // where the documents are stored
    QString kindColumn;  // the caption of the goods-kind column
    QString column12;    // the field at position 12
    bool closedInBlue;   // validated documents written in blue
    std::function<std::shared_ptr<test::EntryFixture>(db::Engine)> fixture;
    std::function<void(const db::Database&)> addSample;
    std::function<void(const db::Database&, const QString& number, const QDate& date)> addDocument;
    std::function<QWidget*()> open;
    std::function<std::optional<QString>(QWidget*)> selectedNumber;
    std::function<bool(QWidget*)> selectedValidated;
    // The fixture's own document is the selected one, by its whole key.
    std::function<bool(QWidget*)> selectsFixtureDocument;
};

const ListKind& kind(int index)
{
    static const ListKind kinds[] = {
        {"deliveries", QStringLiteral("LIV"), QStringLiteral("Frm_Lista_Iesiri"), QStringLiteral("ListaIesiri"),
         QStringLiteral("Iesiri_Antet"), QStringLiteral("Marfa Consum"), QStringLiteral("REGIM"), true,
         [](db::Engine engine) { return std::shared_ptr<test::EntryFixture>(new test::DeliveryFixture(engine)); },
         [](const db::Database& firm) { test::addListSample(firm); },
         [](const db::Database& firm, const QString& number, const QDate& date) {
             test::addListedDelivery(firm, {number, date, QStringLiteral("M1"), QStringLiteral("MA")}, 0);
         },
         [] { return static_cast<QWidget*>(test::openDeliveryList()); },
         [](QWidget* list) -> std::optional<QString> {
             const auto selected = qobject_cast<Frm_Lista_Iesiri*>(list)->selectedDelivery();
             return selected ? std::optional<QString>(selected->key.Document_Numar) : std::nullopt;
         },
         [](QWidget* list) { return qobject_cast<Frm_Lista_Iesiri*>(list)->selectedDelivery()->Validat; },
         [](QWidget* list) {
             return qobject_cast<Frm_Lista_Iesiri*>(list)->selectedDelivery()->key
                 == test::DeliveryFixture::deliveryKey();
         }},
        {"entries", QStringLiteral("IMP"), QStringLiteral("Frm_Lista_Intrari"), QStringLiteral("ListaIntrari"),
         QStringLiteral("Magazie_Antet"), QStringLiteral("Fel Marfa"), QStringLiteral("MONEDA"), false,
         [](db::Engine engine) { return std::make_shared<test::EntryFixture>(engine); },
         [](const db::Database& firm) { test::addEntryListSample(firm); },
         [](const db::Database& firm, const QString& number, const QDate& date) {
             test::addListedEntry(firm, {number, date, QStringLiteral("M1"), QStringLiteral("MA")});
         },
         [] { return static_cast<QWidget*>(test::openEntryList()); },
         [](QWidget* list) -> std::optional<QString> {
             const auto selected = qobject_cast<Frm_Lista_Intrari*>(list)->selectedEntry();
             return selected ? std::optional<QString>(selected->key.Document_Numar) : std::nullopt;
         },
         [](QWidget* list) { return qobject_cast<Frm_Lista_Intrari*>(list)->selectedEntry()->Validat; },
         [](QWidget* list) {
             return qobject_cast<Frm_Lista_Intrari*>(list)->selectedEntry()->key == test::EntryFixture::entryKey();
         }},
    };
    return kinds[index];
}
constexpr int kKinds = 2;

ui::DataGrid* gridOf(const ListKind& k, const QWidget* list)
{
    return list->findChild<ui::DataGrid*>(k.listName);
}

QStringList numbersShown(const ListKind& k, const QWidget* list)
{
    return test::documentNumbersShown(gridOf(k, list));
}

QString statusOf(const QWidget* list)
{
    return list->findChild<QLabel*>(QStringLiteral("Label2"))->text();
}

void searchFor(QWidget* list, const QString& caption, const QString& value, const QString& button)
{
    auto* field = list->findChild<QComboBox*>(QStringLiteral("Combo_Field"));
    field->setCurrentIndex(field->findText(caption));
    list->findChild<QLineEdit*>(QStringLiteral("Txt_SearchValue"))->setText(value);
    test::click(list, button);
}

std::optional<quint32> textColourOf(const ListKind& k, QWidget* list, int row)
{
    const auto style = gridOf(k, list)->events().rowStyle(row);
    return style ? style->foreColor : std::nullopt;
}

// The kind's documents by their number: "2" is <prefix>-2.
QStringList numbered(const ListKind& k, const QString& order)
{
    QStringList numbers;
    for (const QChar c : order)
        numbers << k.prefix + QLatin1Char('-') + c;
    return numbers;
}

QByteArray rowName(int k, db::Engine engine, const char* what)
{
    return QByteArray(kind(k).name) + ' ' + TestServer::engineName(engine).toUtf8() + ' ' + what;
}

} // namespace

// The contract every document list keeps (ui::DocumentListWindow), run for each kind of
// document: sorting, search and filter, re-reading on activation and the kept column order.
class TestDocumentLists : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerDeliveryListWindows(WindowRegistry::instance());
        registerEntryWindows(WindowRegistry::instance());
    }
    void cleanup()
    {
        for (int k = 0; k < kKinds; ++k)
            WindowRegistry::instance().unload(kind(k).windowName);
    }

    // A heading sorts by its column, then by the document order (a second click gives the same
    // order); the buttons go back to the document or the declaration order. A filter goes with
    // a new order; blue rows stay blue.
    void sorting_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("control"); // a column position, or a sort button
        QTest::addColumn<QString>("listed");  // the numbers after the prefix
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            QTest::newRow(rowName(0, engine, "Doc Numar")) << 0 << engine << "0" << "1234";
            QTest::newRow(rowName(0, engine, "Doc Data")) << 0 << engine << "1" << "4312";
            QTest::newRow(rowName(0, engine, "DV Data")) << 0 << engine << "8" << "1342";
            QTest::newRow(rowName(0, engine, "Regim")) << 0 << engine << "12" << "2134";
            QTest::newRow(rowName(0, engine, "declaration order")) << 0 << engine << "CmdSortDV" << "2431";
            QTest::newRow(rowName(0, engine, "document order")) << 0 << engine << "CmdSortDoc" << "2134";
            QTest::newRow(rowName(1, engine, "Doc Data")) << 1 << engine << "1" << "4312";
            QTest::newRow(rowName(1, engine, "Magazia")) << 1 << engine << "2" << "2143";
            QTest::newRow(rowName(1, engine, "DV Data")) << 1 << engine << "5" << "1342";
            QTest::newRow(rowName(1, engine, "declaration order")) << 1 << engine << "CmdSortDV" << "2413";
            QTest::newRow(rowName(1, engine, "document order")) << 1 << engine << "CmdSortDoc" << "2134";
        }
    }
    void sorting()
    {
        QFETCH(int, k);
        TARVIX_ENGINE();
        QFETCH(QString, control);
        QFETCH(QString, listed);
        const ListKind& kd = kind(k);
        const auto f = kd.fixture(engine);
        kd.addSample(f->firm);
        QWidget* list = kd.open();
        QVERIFY(QTest::qWaitForWindowExposed(list));
        searchFor(list, kd.kindColumn, QStringLiteral("MA"), QStringLiteral("CmdFilter"));
        QCOMPARE(numbersShown(kd, list).size(), 2);
        const QStringList expected = numbered(kd, listed);
        bool isColumn = false;
        const int column = control.toInt(&isColumn);
        for (int twice = 0; twice < (isColumn ? 2 : 1); ++twice) {
            if (isColumn)
                test::clickListHeading(list, gridOf(kd, list), column);
            else
                test::click(list, control);
            QCOMPARE(numbersShown(kd, list), expected);
            if (kd.closedInBlue)
                QCOMPARE(textColourOf(kd, list, expected.indexOf(kd.prefix + QStringLiteral("-4"))),
                         std::optional<quint32>(0x00FF0000));
        }
        QVERIFY(test::shownTexts().isEmpty());
    }

    // "Cautare" moves to the first row that matches (twice: the same row); "Filtrare" keeps
    // only the matching rows and counts them, replacing a filter in force. Numbers and flags
    // compare equal, dates equal (typed in the locale's notation), texts by their beginning
    // without regard to case. A value that does not suit the column changes nothing.
    void searchAndFilter_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("found");   // the current row after the search (number after the prefix)
        QTest::addColumn<bool>("refilter");   // filtered by the goods kind "MA" first
        QTest::addColumn<int>("filtered");    // rows after the filter; -1: the filter changes nothing
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            QTest::newRow(rowName(0, engine, "number")) << 0 << engine << "Doc Numar" << "LIV-3" << "3" << false << 1;
            QTest::newRow(rowName(0, engine, "begins, any case"))
                << 0 << engine << "Doc Numar" << "liv" << "2" << false << 4;
            QTest::newRow(rowName(0, engine, "date")) << 0 << engine << "Doc Data" << "30.11.2023" << "3" << false << 1;
            QTest::newRow(rowName(0, engine, "flag")) << 0 << engine << "Validat" << "1" << "4" << false << 1;
            QTest::newRow(rowName(0, engine, "text of a number column"))
                << 0 << engine << "Regim" << "10" << "2" << false << 1;
            QTest::newRow(rowName(0, engine, "nothing matches"))
                << 0 << engine << "Marfa Consum" << "X" << "1" << false << 0;
            QTest::newRow(rowName(0, engine, "no number")) << 0 << engine << "Validat" << "abc" << "1" << false << -1;
            QTest::newRow(rowName(0, engine, "no date")) << 0 << engine << "Doc Data" << "31.02.2023" << "1" << false
                                                         << -1;
            QTest::newRow(rowName(1, engine, "text begins")) << 1 << engine << "Doc Numar" << "imp-3" << "3" << true
                                                             << 1;
            QTest::newRow(rowName(1, engine, "date whole")) << 1 << engine << "Doc Data" << "10.01.2023" << "4" << true
                                                            << 1;
            QTest::newRow(rowName(1, engine, "flag")) << 1 << engine << "Validat" << "1" << "4" << true << 1;
            QTest::newRow(rowName(1, engine, "kind PF after MA")) << 1 << engine << "Fel Marfa" << "PF" << "2" << true
                                                                  << 1;
        }
    }
    void searchAndFilter()
    {
        QFETCH(int, k);
        TARVIX_ENGINE();
        QFETCH(QString, caption);
        QFETCH(QString, value);
        QFETCH(QString, found);
        QFETCH(bool, refilter);
        QFETCH(int, filtered);
        const ListKind& kd = kind(k);
        const auto f = kd.fixture(engine);
        kd.addSample(f->firm);
        QWidget* list = kd.open();
        QVERIFY(test::selectDocumentRow(gridOf(kd, list), kd.prefix + QStringLiteral("-1")));
        for (int twice = 0; twice < 2; ++twice) {
            searchFor(list, caption, value, QStringLiteral("CmdCautare"));
            QCOMPARE(kd.selectedNumber(list), std::optional<QString>(numbered(kd, found).first()));
        }
        if (refilter)
            searchFor(list, kd.kindColumn, QStringLiteral("MA"), QStringLiteral("CmdFilter"));
        const int before = numbersShown(kd, list).size();
        const QString status = statusOf(list);
        searchFor(list, caption, value, QStringLiteral("CmdFilter"));
        if (filtered < 0) {
            QCOMPARE(numbersShown(kd, list).size(), before);
            QCOMPARE(statusOf(list), status);
        } else {
            QCOMPARE(numbersShown(kd, list).size(), filtered);
            QCOMPARE(statusOf(list), QStringLiteral("Inregistrari: %1").arg(filtered));
        }
        QVERIFY(test::shownTexts().isEmpty());
    }

    // Activated again, the list reads its rows and stays on the document that was current,
    // found by its key although rows came before it.
    void requeryKeepsCurrentDocument_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<db::Engine>("engine");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres})
            for (int k = 0; k < kKinds; ++k)
                QTest::newRow(rowName(k, engine, "")) << k << engine;
    }
    void requeryKeepsCurrentDocument()
    {
        QFETCH(int, k);
        TARVIX_ENGINE();
        const ListKind& kd = kind(k);
        const auto f = kd.fixture(engine);
        kd.addSample(f->firm);
        QWidget* list = kd.open();
        QVERIFY(QTest::qWaitForWindowActive(list));
        const QString third = kd.prefix + QStringLiteral("-3");
        QVERIFY(test::selectDocumentRow(gridOf(kd, list), third));
        kd.addDocument(f->firm, kd.prefix + QStringLiteral("-5"), QDate(2025, 2, 1));
        f->firm.exec(QStringLiteral("UPDATE %1 SET Validat = 1 WHERE Document_Numar = ?").arg(kd.headerTable), {third});

        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        list->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list));
        QCOMPARE(numbersShown(kd, list), numbered(kd, QStringLiteral("52134")));
        QCOMPARE(kd.selectedNumber(list), std::optional<QString>(third));
        QVERIFY(kd.selectedValidated(list));
        if (kd.closedInBlue)
            QCOMPARE(textColourOf(kd, list, 3), std::optional<quint32>(0x00FF0000));
    }

    // The order the user gave the columns is kept when the list closes and applied when it
    // opens; the contract is by position in the list, not by where a column shows.
    void columnOrderIsKept_data() { requeryKeepsCurrentDocument_data(); }
    void columnOrderIsKept()
    {
        QFETCH(int, k);
        TARVIX_ENGINE();
        const ListKind& kd = kind(k);
        const auto f = kd.fixture(engine);
        const QString file = ui::ListColumnOrderPath(kd.windowName, kd.listName);
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QPointer<QWidget> list = kd.open();
        gridOf(kd, list)->horizontalHeader()->moveSection(12, 3);
        QCOMPARE(gridOf(kd, list)->horizontalHeader()->visualIndex(12), 3);
        list->close();
        QTRY_VERIFY(list.isNull());
        QVERIFY(QFileInfo::exists(file));

        list = kd.open();
        QHeaderView* header = gridOf(kd, list)->horizontalHeader();
        QCOMPARE(header->visualIndex(12), 3);
        QCOMPARE(header->visualIndex(3), 4);
        QCOMPARE(gridOf(kd, list)->fieldName(12).toUpper(), kd.column12);
        QVERIFY(kd.selectsFixtureDocument(list));
    }
};

QTEST_MAIN(TestDocumentLists)
#include "tst_documentlists.moc"
