#include "../../fuzz/FuzzInputs.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;

// Every committed fuzzing input (the seeds and the inputs of past findings) read again in the
// normal build, the libraries in their child process: each gives a buffer or a refusal, and
// the seeds, which are sound files, give a buffer (but a bare Jet 4 header, a seed too).
class TestReaderFindings : public QObject {
    Q_OBJECT

private slots:
    void inputs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("sound");
        const QString root = QFileInfo(QFINDTESTDATA("../../fuzz/corpus")).absolutePath();
        for (const QString& kind : {QStringLiteral("text"), QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("mdb")}) {
            for (const QString& folder : {QStringLiteral("corpus"), QStringLiteral("findings")}) {
                QDirIterator it(QDir(root).filePath(folder + QLatin1Char('/') + kind), QDir::Files);
                while (it.hasNext()) {
                    const QString path = it.next();
                    if (path.endsWith(QLatin1String(".md")))
                        continue;
                    QTest::newRow(qPrintable(folder + QLatin1Char('/') + kind + QLatin1Char('/') + it.fileName()))
                        << kind << path
                        << (folder == QLatin1String("corpus") && !it.fileName().contains(QLatin1String("header_only")));
                }
            }
        }
    }
    void inputs()
    {
        QFETCH(QString, kind);
        QFETCH(QString, path);
        QFETCH(bool, sound);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QTemporaryDir dir;
        const bool read = fuzz::readInput(kind, f.readAll(), dir.path());
        if (sound)
            QVERIFY(read);
    }
};

QTEST_GUILESS_MAIN(TestReaderFindings)
#include "tst_readerfindings.moc"
