#include "core/FileHelpers.h"
#include "takeover/logic/SourceIsolation.h"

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
};

QTEST_GUILESS_MAIN(TestSourceIsolation)
#include "tst_sourceisolation.moc"
