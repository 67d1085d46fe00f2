/*
 * Checks how the column order of a table header is written to a text file and applied again.
 * Saving writes one "index-position" line per column, and loading moves columns line by line, so a
 * later line acts on the order the earlier ones left. The tests share a data folder in a temporary
 * directory, while the view, the model and the order file start afresh before each test. Results
 * are compared as visual positions listed by column index.
 */
#include "core/AppPaths.h"
#include "widgets/ListColumnOrder.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::ui;

namespace {
const QString kListWindow = QStringLiteral("Frm_Lista_Intrari");
const QString kList = QStringLiteral("ListaIntrari");
} // namespace

class TestListColumnOrder : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    std::unique_ptr<QStandardItemModel> m_model;
    std::unique_ptr<QTableView> m_view;

    QHeaderView* header() { return m_view->horizontalHeader(); }
    void freshList()
    {
        // The old view is destroyed while its model still exists; the new header starts with its
        // columns in index order.
        m_view = std::make_unique<QTableView>();
        m_model = std::make_unique<QStandardItemModel>(1, 4);
        m_view->setModel(m_model.get());
    }

    // Visual positions of the columns in index order.
    QList<int> positions()
    {
        QList<int> result;
        for (int i = 0; i < header()->count(); ++i)
            result << header()->visualIndex(i);
        return result;
    }

    void writeFile(const QByteArray& content)
    {
        // The file is closed when f goes out of scope, so the content is on disk before the caller
        // loads it.
        QFile f(ListColumnOrderPath(kListWindow, kList));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

private slots:
    void initTestCase()
    {
        AppPaths::setDataFolder(m_data.path());
        // Saving does not create this folder, as missingFileOrFolder shows, so it must exist
        // before a test saves.
        QVERIFY(QDir().mkpath(AppPaths::systemPath(QStringLiteral("ListOrder"))));
    }

    void init()
    {
        freshList();
        QFile::remove(ListColumnOrderPath(kListWindow, kList));
    }

    void unmovedListWritesIdentityAndLoadChangesNothing()
    {
        header()->hideSection(3);
        QVERIFY(SaveListColumnOrder(kListWindow, kList, header()));
        QFile f(AppPaths::systemPath(QStringLiteral("ListOrder/Frm_Lista_Intrari_ListaIntrari.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("0-0\r\n1-1\r\n2-2\r\n3-3\r\n"));
        LoadListColumnOrder(kListWindow, kList, header());
        QCOMPARE(positions(), (QList<int>{0, 1, 2, 3}));
    }

    void roundTripAfterMovingAColumn()
    {
        header()->moveSection(2, 0);
        QCOMPARE(positions(), (QList<int>{1, 2, 0, 3}));
        QVERIFY(SaveListColumnOrder(kListWindow, kList, header()));

        freshList();
        LoadListColumnOrder(kListWindow, kList, header());
        QCOMPARE(positions(), (QList<int>{1, 2, 0, 3}));
    }

    void loadAppliesLines_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("empty file") << QByteArray() << QList<int>{0, 1, 2, 3};
        QTest::newRow("more lines than columns")
            << QByteArray("0-3\r\n1-0\r\n2-1\r\n3-2\r\n4-0\r\n5-1\r\n") << QList<int>{3, 0, 1, 2};
        QTest::newRow("fewer lines than columns") << QByteArray("0-1\r\n") << QList<int>{1, 0, 2, 3};
        // "abc" counts as position 0: column 2 moves to the front, the order becomes 2, 0, 1, 3.
        QTest::newRow("position without a number") << QByteArray("2-abc\r\n") << QList<int>{1, 2, 0, 3};
        // Column 2 first goes to position 3; the line "1" then reuses index 2 and moves it to
        // position 1.
        QTest::newRow("line without dash keeps index") << QByteArray("2-3\r\n1\r\n") << QList<int>{0, 2, 1, 3};
        QTest::newRow("first line without dash is index 0") << QByteArray("2\n") << QList<int>{2, 0, 1, 3};
        QTest::newRow("position out of range") << QByteArray("0-9\r\n1--1\r\n") << QList<int>{0, 1, 2, 3};
        QTest::newRow("leading numbers") << QByteArray(" 1x-2.4 y\r\n") << QList<int>{0, 2, 1, 3};
    }
    void loadAppliesLines()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<int>, expected);
        writeFile(content);
        LoadListColumnOrder(kListWindow, kList, header());
        QCOMPARE(positions(), expected);
    }

    void missingFileOrFolder()
    {
        LoadListColumnOrder(kListWindow, kList, header());
        QCOMPARE(positions(), (QList<int>{0, 1, 2, 3}));

        AppPaths::setDataFolder(m_data.filePath(QStringLiteral("elsewhere")));
        QVERIFY(!SaveListColumnOrder(kListWindow, kList, header()));
        QVERIFY(!QFileInfo::exists(AppPaths::systemPath(QStringLiteral("ListOrder"))));
        AppPaths::setDataFolder(m_data.path());
    }
};

QTEST_MAIN(TestListColumnOrder)
#include "tst_listcolumnorder.moc"
