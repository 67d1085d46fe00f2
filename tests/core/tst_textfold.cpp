#include "core/TextFold.h"

#include <QTest>

#include <algorithm>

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
};

QTEST_GUILESS_MAIN(TestTextFold)
#include "tst_textfold.moc"
