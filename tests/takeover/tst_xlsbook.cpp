#include "ReaderFixtures.h"

#include "core/FileHelpers.h"
#include "takeover/logic/SourceReader.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::takeover;

// The .xls reader refuses what it cannot read as the spreadsheet program shows it, in Romanian,
// naming the cell or what is wrong, through its child process: the office suite's workbook
// (fixtures/office/registru.xls) with one thing changed in its bytes.
class TestXlsBook : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("from"); // a regular expression over the bytes
        QTest::addColumn<QByteArray>("to");   // what the first match becomes (same length)
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("message");
        // H2 = UPPER(A2)&"-x": its STRING record turned into one of no meaning to cells.
        QTest::newRow("a text result without its record")
            << QByteArray("\\x07\\x02\\x0a\\x00\\x07\\x00\\x00ART-1-x") << QByteArray("\x00\x02", 2) << "Sheet1"
            << "rezultatul text al formulei din celula H2 lipseste din fisier";
        // I4 = 1/0 holds the error #DIV/0! (7); 8 is none.
        QTest::newRow("an error value the program has not")
            << QByteArray("\\x06\\x00.\\x00\\x03\\x00\\x08\\x00..\\x02\\x00\\x07") << QByteArray() << "Sheet1"
            << "valoarea de eroare a celulei I4 nu este una cunoscuta (8)";
        QTest::newRow("an older format") << QByteArray("\\x09\\x08\\x10\\x00\\x00\\x06\\x05\\x00")
                                         << QByteArray("\x09\x08\x10\x00\x00\x05\x05\x00", 8) << "Sheet1"
                                         << "formatul vechi (Excel 5.0/95 sau mai vechi)";
        QTest::newRow("a workbook with a password")
            << QByteArray("\\x42\\x00\\x02\\x00\\xb0\\x04") << QByteArray("\x2f\x00\x02\x00\xb0\x04", 6) << "Sheet1"
            << "registrul este protejat cu parola";
        QTest::newRow("cut short") << QByteArray() << QByteArray() << "Sheet1" << "nu este un registru Excel (.xls) care poate fi citit";
        QTest::newRow("a missing sheet") << QByteArray("^") << QByteArray() << "Foaie2" << "nu are foaia Foaie2";
    }
    void refusals()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, sheet);
        QFETCH(QString, message);
        QByteArray bytes = test::readBytes(QFINDTESTDATA("fixtures/office/registru.xls"));
        QVERIFY(!bytes.isEmpty());
        if (from.isEmpty()) {
            bytes.truncate(bytes.size() / 2 + 100);
        } else {
            const QRegularExpression pattern(QString::fromLatin1(from), QRegularExpression::DotMatchesEverythingOption);
            const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(bytes));
            QVERIFY2(match.hasMatch(), from.constData());
            if (to.isEmpty() && message.contains(QStringLiteral("eroare")))
                bytes[match.capturedEnd() - 1] = 8;
            else
                bytes.replace(match.capturedStart(), to.size(), to);
        }
        const QString path = m_dir.filePath(QStringLiteral("schimbat.xls"));
        test::writeBytes(path, bytes);
        ImportModel model = test::sheetModel({test::modelColumn(1, QStringLiteral("Cod"))});
        QString got;
        try {
            readSource(model, path, sheet, ReaderSettings());
        } catch (const FileError& e) {
            got = e.message();
        }
        QVERIFY2(got.startsWith(QStringLiteral("Fisierul ") + QDir::toNativeSeparators(path) + QStringLiteral(": ")), qPrintable(got));
        QVERIFY2(got.contains(message), qPrintable(got));
    }
};

QTEST_GUILESS_MAIN(TestXlsBook)
#include "tst_xlsbook.moc"
