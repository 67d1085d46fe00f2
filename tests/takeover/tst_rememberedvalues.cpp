#include "support/TempInstallation.h"

#include "core/AppPaths.h"
#include "takeover/logic/RememberedValues.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tarvix;
using namespace tarvix::takeover;

Q_DECLARE_METATYPE(QList<tarvix::takeover::RememberedValue>)

namespace rememberedvalues {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("-");
}

} // namespace rememberedvalues

using namespace rememberedvalues;

class TestRememberedValues : public QObject {
    Q_OBJECT

private slots:
    // The file as written, byte for byte, and the values read back from it: "name=value" and
    // CR LF per line in the code page; a value holding "=" comes back whole, an empty one empty;
    // a line break inside a value is written as a blank.
    void writesAndReads_data()
    {
        QTest::addColumn<QList<RememberedValue>>("values");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<RememberedValue>>("readBack");
        const QList<RememberedValue> plain{
            {"GEN_TXT_DocumentNumar", "T-1"}, {"GEN_CheckProprietate", "1"}, {"IMP_TXT_EUR1", ""}};
        QTest::newRow("plain") << plain
                               << QByteArray("GEN_TXT_DocumentNumar=T-1\r\nGEN_CheckProprietate=1\r\nIMP_TXT_EUR1=\r\n")
                               << plain;
        const QList<RememberedValue> equals{{"IMP_TXT_DocTransport", "CMR=4=A"}};
        QTest::newRow("value holding =") << equals << QByteArray("IMP_TXT_DocTransport=CMR=4=A\r\n") << equals;
        const QList<RememberedValue> letters{{"IMP_TXT_AutoNr", QString::fromUtf8("B\u015e01")}};
        QTest::newRow("code page letter") << letters
                                          << QByteArray("IMP_TXT_AutoNr=B\xaa"
                                                        "01\r\n")
                                          << letters;
        QTest::newRow("line break") << QList<RememberedValue>{{"IMP_TXT_AutoNr", "B\r\n01\nX"}}
                                    << QByteArray("IMP_TXT_AutoNr=B 01 X\r\n")
                                    << QList<RememberedValue>{{"IMP_TXT_AutoNr", "B 01 X"}};
    }
    void writesAndReads()
    {
        QFETCH(QList<RememberedValue>, values);
        QFETCH(QByteArray, bytes);
        QFETCH(QList<RememberedValue>, readBack);
        test::TempInstallation installation;
        const CodePage codePage = CodePage::windows1250();
        // The folder is made when missing.
        QVERIFY(!QDir(AppPaths::systemPath(QStringLiteral("Default"))).exists());
        QVERIFY(writeRememberedValues(QStringLiteral("Frm_X"), values, codePage));
        QCOMPARE(fileBytes(AppPaths::systemPath(QStringLiteral("Default/Frm_X.txt"))), bytes);
        QCOMPARE(readRememberedValues(QStringLiteral("Frm_X"), codePage), readBack);
    }

    // One file per window whatever the letter case it was written under: the reader finds it
    // and the writer replaces it, so no second file appears.
    void oneFileWhateverTheCase()
    {
        test::TempInstallation installation;
        const CodePage codePage = CodePage::windows1250();
        QVERIFY(QDir().mkpath(AppPaths::systemPath(QStringLiteral("Default"))));
        QFile old(AppPaths::systemPath(QStringLiteral("Default/Frm_Intrari_Tampon.txt")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("A=1\r\nfara egal\r\nB=\n");
        old.close();
        QCOMPARE(readRememberedValues(QStringLiteral("Frm_INTRARI_Tampon"), codePage),
                 (QList<RememberedValue>{{"A", "1"}, {"B", ""}}));
        QVERIFY(writeRememberedValues(QStringLiteral("Frm_INTRARI_Tampon"), {{"C", "2"}}, codePage));
        QCOMPARE(QDir(AppPaths::systemPath(QStringLiteral("Default"))).entryList(QDir::Files),
                 QStringList({"Frm_Intrari_Tampon.txt"}));
        QCOMPARE(fileBytes(AppPaths::systemPath(QStringLiteral("Default/Frm_Intrari_Tampon.txt"))),
                 QByteArray("C=2\r\n"));
    }
};

QTEST_MAIN(TestRememberedValues)
#include "tst_rememberedvalues.moc"
