#include "core/FileHelpers.h"
#include "takeover/logic/SentSheet.h"
#include "takeover/logic/SourceIsolation.h"

#include <QDate>
#include <QDateTime>

#include <QTest>

#include <csignal>
#include <unistd.h>
#include <vector>

using namespace tarvix;

// A library read in its child process: what it returns comes back, and whatever goes wrong in
// it (its own file error, memory past the limit, a loop past the time, a crash) comes back as a
// file error naming the file, while the program goes on.
class TestSourceIsolation : public QObject {
    Q_OBJECT

private slots:
    void outcomes_data()
    {
        QTest::addColumn<int>("work");
        QTest::addColumn<QString>("result"); // the bytes returned, or the file error's text
        QTest::newRow("bytes come back") << 0 << QStringLiteral("randuri");
        QTest::newRow("the work's own file error") << 1 << QStringLiteral("Fisierul are o foaie goala");
        QTest::newRow("memory past the limit")
            << 2 << QStringLiteral("Fisierul /date/factura.xls: depaseste memoria maxima de 64 MB la citire");
        QTest::newRow("a loop past the time")
            << 3 << QStringLiteral("Fisierul /date/factura.xls: citirea a depasit timpul maxim de 1 secunde");
        QTest::newRow("a crash")
            << 4 << QStringLiteral("Fisierul /date/factura.xls: este deteriorat sau depaseste memoria maxima de 64 MB la citire");
    }
    void outcomes()
    {
        QFETCH(int, work);
        QFETCH(QString, result);
        QVERIFY(takeover::IsolationEnabled());
        QString got;
        try {
            got = QString::fromUtf8(takeover::RunIsolated(QStringLiteral("/date/factura.xls"), 64 << 20, 1000, [work] {
                switch (work) {
                case 1:
                    throw FileError(QStringLiteral("Fisierul are o foaie goala"));
                case 2: {
                    std::vector<char> taken(size_t(512) << 20, 'x');
                    return QByteArray(taken.data(), 1);
                }
                case 3:
                    for (;;)
                        ::usleep(10000);
                case 4:
                    std::raise(SIGSEGV);
                    return QByteArray();
                default:
                    return QByteArray("randuri");
                }
            }));
        } catch (const FileError& e) {
            got = e.message();
        }
        QCOMPARE(got, result);
    }

    // A sheet's cells come back from the reading process as they were read: every kind of
    // value, empty cells and empty rows between them, each row as long as its last cell.
    void sheetCellsComeBack()
    {
        const XlsxReader::Rows rows{{QStringLiteral("Cod"), QStringLiteral("Pret"), QVariant(), QStringLiteral("Șurub ă")},
                                    {},
                                    {1.25, true, QDate(2024, 2, 29), QDateTime(QDate(2024, 3, 1), QTime(12, 30, 15, 250))},
                                    {QVariant(), QVariant(), QStringLiteral("#DIV/0!")},
                                    {QDateTime(QDate(1999, 12, 31), QTime(23, 59), Qt::UTC), QString(), -0.0}};
        takeover::SentSheet sent(takeover::SheetCellsBlock(rows), QStringLiteral("/date/lista.xls"));
        QCOMPARE(sent.height(), rows.size());
        QCOMPARE(sent.width(), 4);
        for (qsizetype r = 0; r < rows.size(); ++r) {
            XlsxReader::Row row;
            sent.nextRow(row);
            QCOMPARE(row, rows.at(r));
        }
    }

    // A block cut anywhere, or with a byte changed where the kind of a cell stands, is refused
    // as a file that cannot be read, never read past its end.
    void damagedBlocksAreRefused()
    {
        const XlsxReader::Rows rows{{QStringLiteral("Cod"), 2.5}, {QStringLiteral("ART-1"), QDate(2024, 1, 5)}};
        const QByteArray block = takeover::SheetCellsBlock(rows);
        QVector<QByteArray> damaged;
        for (qsizetype cut = 0; cut < block.size(); ++cut)
            damaged << block.left(cut);
        QByteArray unknownKind = block;
        unknownKind[8 + 8 + 4 + 8 + 4 + 4] = char(99); // the first cell's kind
        damaged << unknownKind;
        for (const QByteArray& bytes : std::as_const(damaged)) {
            QString message;
            try {
                takeover::SentSheet sent(bytes, QStringLiteral("/date/lista.xls"));
                XlsxReader::Row row;
                for (qsizetype r = 0; r < sent.height(); ++r)
                    sent.nextRow(row);
            } catch (const FileError& e) {
                message = e.message();
            }
            QCOMPARE(message, QStringLiteral("Fisierul /date/lista.xls: nu poate fi citit"));
        }
    }
};

QTEST_GUILESS_MAIN(TestSourceIsolation)
#include "tst_sourceisolation.moc"
