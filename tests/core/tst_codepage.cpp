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

    // The mark decides, then valid UTF-8 with a byte above 127, then the code page.
    void decodeText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("encoding");
        const QString surub = QString::fromUtf8("Șurub;ţ");
        QTest::newRow("UTF-8 mark removed") << QByteArray("\xEF\xBB\xBF") + surub.toUtf8() << surub
                                            << int(TextEncoding::Utf8Marked);
        QTest::newRow("UTF-8 without a mark") << surub.toUtf8() << surub << int(TextEncoding::Utf8);
        QByteArray le("\xFF\xFE");
        QByteArray be("\xFE\xFF");
        for (const QChar c : surub) {
            le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
            be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        }
        QTest::newRow("UTF-16 LE mark") << le << surub << int(TextEncoding::Utf16LittleEndian);
        QTest::newRow("UTF-16 BE mark") << be << surub << int(TextEncoding::Utf16BigEndian);
        // "ţară" in Windows-1250: FE is no UTF-8 lead byte.
        QTest::newRow("Windows-1250 letters") << QByteArray("\xFE" "ar\xE3") << QString::fromUtf8("ţară")
                                              << int(TextEncoding::CodePage);
        QTest::newRow("ASCII only is the code page") << QByteArray("Cod;Cant") << "Cod;Cant" << int(TextEncoding::CodePage);
        QTest::newRow("overlong form is no UTF-8") << QByteArray("\xC0\xAF") << QString::fromUtf8("ŔŻ")
                                                   << int(TextEncoding::CodePage);
        QTest::newRow("cut sequence is no UTF-8") << QByteArray("a\xC8") << QString::fromUtf8("aČ") << int(TextEncoding::CodePage);
        QTest::newRow("surrogate is no UTF-8") << QByteArray("\xED\xA0\x80") << QString::fromUtf8("í\u00A0€")
                                               << int(TextEncoding::CodePage);
        QTest::newRow("empty") << QByteArray() << "" << int(TextEncoding::CodePage);
    }
    void decodeText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(int, encoding);
        const DecodedText decoded = CodePage::windows1250().decodeText(bytes);
        QCOMPARE(decoded.text, text);
        QCOMPARE(int(decoded.encoding), encoding);
    }

    // A text written in the encoding it was read in reads back the same, in that encoding (a
    // Unicode one as UTF-8 with its mark).
    void encodeTextReadsBack()
    {
        const CodePage cp = CodePage::windows1250();
        const QString text = QString::fromUtf8("Șurub ţeavă");
        QCOMPARE(cp.decodeText(cp.encodeText(text, TextEncoding::Utf16LittleEndian)).text, text);
        QCOMPARE(int(cp.decodeText(cp.encodeText(text, TextEncoding::Utf8)).encoding), int(TextEncoding::Utf8Marked));
        QCOMPARE(cp.decodeText(cp.encodeText(text, TextEncoding::CodePage)).text, QString::fromUtf8("Şurub ţeavă"));
        QCOMPARE(cp.encodingName(TextEncoding::CodePage), QStringLiteral("windows-1250 (setarea CodPagina)"));
    }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
