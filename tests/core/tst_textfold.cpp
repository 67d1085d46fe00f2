#include "core/FoldPattern.h"
#include "core/TextFold.h"

#include <QTest>

#include <algorithm>

using tarvix::FoldPattern;
using tarvix::TextFold;

class TestTextFold : public QObject {
    Q_OBJECT

private slots:
    // The fact an ASCII-only comparison without case rests on (asciiCaseDecides): of all the
    // characters outside ASCII only the Kelvin sign folds to an ASCII text, so a text of ASCII
    // characters other than k and K folds equal to its A-Z case variants and to nothing else.
    void onlyTheKelvinSignFoldsIntoAscii()
    {
        QList<char32_t> intoAscii;
        for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const QString folded = TextFold::fold(QStringView(QChar::fromUcs4(c)).toString());
            if (std::all_of(folded.cbegin(), folded.cend(), [](QChar q) { return q.unicode() < 0x80; }))
                intoAscii << c;
        }
        QCOMPARE(intoAscii, QList<char32_t>{U'\u212A'});

        QVERIFY(TextFold::asciiCaseDecides(QStringLiteral("ROBV0300 F1-7")));
        QVERIFY(TextFold::asciiCaseDecides(QString()));
        for (const QString& text :
             {QStringLiteral("CMR-K7"), QStringLiteral("k"), QStringLiteral("CMR-Ș7"), QStringLiteral("\u212A1")})
            QVERIFY2(!TextFold::asciiCaseDecides(text), qPrintable(text));
    }

    // LIKE without regard to case, matched on a text's UTF-8 bytes (SQLite's like(), a find on
    // the engine's rows) as on the QString: the same answer as TextFold's in every case.
    void likeMatchesUtf8AsTheText_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        const auto row = [](const char* name, const QByteArray& utf8, const QString& pattern, bool matches) {
            QTest::newRow(name) << utf8 << pattern << matches;
        };
        row("cedilla letters fold", QStringLiteral("ŞTEFAN").toUtf8(), QStringLiteral("%ştef%"), true);
        row("comma below is another letter", QStringLiteral("ștefan").toUtf8(), QStringLiteral("%ştef%"), false);
        row("breve and circumflex", QStringLiteral("ĂLA ÎN ÂN").toUtf8(), QStringLiteral("ăla în ân"), true);
        row("one character, not ASCII", QStringLiteral("Țara").toUtf8(), QStringLiteral("ț_ra"), true);
        row("any run", QByteArray("abc"), QStringLiteral("A%C"), true);
        row("one character", QByteArray("abc"), QStringLiteral("a_c"), true);
        row("one character is not none", QByteArray("ac"), QStringLiteral("a_c"), false);
        row("backtracking", QByteArray("aXbXbc"), QStringLiteral("%xb%bc"), true);
        row("dotted capital I folds to two", QStringLiteral("İstanbul").toUtf8(), QStringLiteral("i̇stanbul"), true);
        row("dotted capital I is not one", QStringLiteral("İstanbul").toUtf8(), QStringLiteral("_stanbul"), false);
        row("Kelvin sign", QStringLiteral("K").toUtf8(), QStringLiteral("k"), true);
        row("sigma has no final form", QStringLiteral("ΣΑΣ").toUtf8(), QStringLiteral("σας"), false);
        row("beyond the first plane", QStringLiteral("𐐀").toUtf8(), QStringLiteral("𐐨"), true);
        row("escaped percent", QByteArray("100%"), QStringLiteral("100!%"), true);
        row("escaped percent is plain", QByteArray("1000"), QStringLiteral("100!%"), false);
        row("empty text, any run", QByteArray(), QStringLiteral("%"), true);
        row("empty text, one character", QByteArray(), QStringLiteral("_"), false);
        row("bytes that are no UTF-8", QByteArray("\xC3" "abc"), QStringLiteral("_abc"), true);
        row("a cut sequence", QByteArray("ab\xE2\x82"), QStringLiteral("ab%"), true);
    }
    void likeMatchesUtf8AsTheText()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        const QString text = QString::fromUtf8(utf8);
        const QChar escape = u'!';
        QCOMPARE(TextFold::like(text, pattern, escape), matches);
        QCOMPARE(FoldPattern::like(pattern, escape).matches(text), matches);
        QCOMPARE(FoldPattern::like(pattern, escape).matchesUtf8(utf8), matches);
    }

    // Every character folds on UTF-8 as on the QString, and "contains" and "starts with" find
    // what TextFold finds.
    void everyCharacterFoldsOnUtf8AsOnTheText()
    {
        for (char32_t c = 0x20; c <= 0x10FFFF; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const QString text = QString::fromUcs4(&c, 1);
            const QByteArray utf8 = text.toUtf8();
            const QString upper = text.toUpper();
            if (FoldPattern::contains(upper).matchesUtf8(utf8) != TextFold::contains(text, upper)
                || FoldPattern::startsWith(text).matchesUtf8(utf8) != true
                || FoldPattern::like(QStringLiteral("_")).matchesUtf8(utf8) != TextFold::like(text, QStringLiteral("_")))
                QFAIL(qPrintable(QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0'))));
        }
    }
};

QTEST_GUILESS_MAIN(TestTextFold)
#include "tst_textfold.moc"
