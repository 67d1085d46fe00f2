#include "core/CodePage.h"

#include <QTest>

using namespace tarvix;

Q_DECLARE_METATYPE(QList<UnencodableCharacter>)

class TestCodePage : public QObject {
    Q_OBJECT

private slots:
    void named_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("number") << "1250" << "windows-1250";
        QTest::newRow("windows name") << "Windows-1252" << "windows-1252";
        QTest::newRow("cp name") << " cp1250 " << "windows-1250";
        QTest::newRow("unknown") << "1251" << "";
        QTest::newRow("utf-8") << "UTF-8" << "";
        QTest::newRow("empty") << "" << "";
    }
    void named()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const auto page = CodePage::named(name);
        QCOMPARE(page ? page->name() : QString(), expected);
    }

    // The Romanian letters as Windows-1250 holds them (hex from the code page's published
    // table), comma-below letters as their cedilla forms, the rest "?" and listed.
    void encode_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<UnencodableCharacter>>("missing");
        QTest::newRow("ascii and controls") << "1250" << QStringLiteral("A1 z\x01") << QByteArray("A1 z\x01") << QList<UnencodableCharacter>{};
        QTest::newRow("romanian cedilla") << "1250" << QString::fromUtf8("ăâîşţĂÂÎŞŢ")
                                          << QByteArray::fromHex("e3e2eebafec3c2ceaade") << QList<UnencodableCharacter>{};
        QTest::newRow("comma below as cedilla") << "1250" << QString::fromUtf8("șțȘȚ")
                                                << QByteArray::fromHex("bafeaade") << QList<UnencodableCharacter>{};
        QTest::newRow("euro and quotes") << "1250" << QString::fromUtf8("€„”") << QByteArray::fromHex("808494")
                                         << QList<UnencodableCharacter>{};
        QTest::newRow("cyrillic listed") << "1250" << QString::fromUtf8("aЖb") << QByteArray("a?b")
                                         << QList<UnencodableCharacter>{{1, 0x0416}};
        QTest::newRow("astral is one character") << "1250" << QString::fromUtf8("x😀y€") << QByteArray("x?y\x80")
                                                 << QList<UnencodableCharacter>{{1, 0x1F600}};
        QTest::newRow("c1 control listed") << "1250" << QString(QChar(0x81)) << QByteArray("?")
                                           << QList<UnencodableCharacter>{{0, 0x81}};
        QTest::newRow("1252 lacks s cedilla") << "1252" << QString::fromUtf8("șé") << QByteArray("?\xe9")
                                              << QList<UnencodableCharacter>{{0, 0x0219}};
    }
    void encode()
    {
        QFETCH(QString, page);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QList<UnencodableCharacter>, missing);
        const CodePage::Encoded encoded = CodePage::named(page)->encode(text);
        QCOMPARE(encoded.bytes, bytes);
        QCOMPARE(encoded.missing, missing);
    }

    // Every defined byte reads back through the encoder as itself.
    void roundTrip()
    {
        for (const char* page : {"1250", "1252"}) {
            const CodePage cp = *CodePage::named(QLatin1String(page));
            for (int b = 0; b < 256; ++b) {
                const QChar c = cp.decode(uchar(b));
                if (c == QChar(QChar::ReplacementCharacter))
                    continue;
                QCOMPARE(cp.encode(QString(c)).bytes, QByteArray(1, char(b)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
