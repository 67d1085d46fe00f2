#include "core/AppPaths.h"
#include "core/ComboItemFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;

class TestComboItemFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_previous;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_previous = AppPaths::dataFolder();
        AppPaths::setDataFolder(m_dir.path());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("System/ComboBox")));
    }
    void cleanupTestCase() { AppPaths::setDataFolder(m_previous); }

    void items_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("CR LF, last line without an end")
            << QByteArray("1-Manopera\r\n2-Materiale") << QStringList{"1-Manopera", "2-Materiale"};
        QTest::newRow("LF and CR ends") << QByteArray("A\nB\rC\n") << QStringList{"A", "B", "C"};
        QTest::newRow("empty line is an empty item, blanks kept")
            << QByteArray(" TAB \r\n\r\nSPATIU\r\n") << QStringList{" TAB ", "", "SPATIU"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("code page letters")
            << QByteArray("Import\xba \xfe" "ara\r\n") << QStringList{QStringLiteral("Importş ţara")};
    }
    void items()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, items);
        QFile file(comboItemFilePath(QStringLiteral("Frm_Test"), QStringLiteral("CMB_Lista")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        QCOMPARE(readComboItemFile(QStringLiteral("Frm_Test"), QStringLiteral("CMB_Lista"),
                                   CodePage::windows1250()),
                 items);
    }

    void missingFileGivesNoItems()
    {
        QCOMPARE(readComboItemFile(QStringLiteral("Frm_Nimic"), QStringLiteral("CMB_Nimic"),
                                   CodePage::windows1250()),
                 QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestComboItemFile)
#include "tst_comboitemfile.moc"
