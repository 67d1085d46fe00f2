/*
 * Checks the calculation rules of the value declaration as plain function calls, with no work file
 * or firm. Amounts are written as text and turned into optional decimals, and results are turned
 * back into text, so a blank value and a zero stay distinct through the whole comparison. The data
 * tables cover rounding, blank input, the choice between a stored and a computed lei value, and
 * how a click on one answer box affects its partner.
 */
#include "declarations/logic/DvvAnswers.h"
#include "declarations/logic/DvvProcedures.h"
#include "declarations/logic/DvvValueLine.h"
#include "declarations/logic/ValueDeclarationFill.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::declarations;

namespace {

// Empty text means no value, which the rules treat differently from 0. Decimals are given as text
// so that they do not pass through a binary double.
std::optional<Decimal> dvvAmount(const char* text)
{
    return *text ? Decimal::fromString(QString::fromLatin1(text)) : std::nullopt;
}

// Writes a missing value as "-", so it cannot be mistaken for a calculated "0".
QString dvvText(const std::optional<Decimal>& value)
{
    return value ? value->toShortString() : QStringLiteral("-");
}

} // namespace

// The value declaration's rules without a database: the value line (docs/rules.md, "Customs
// value declaration"), the article's lei values, the sheets and the answer pairs.
class TestDvvValueLine : public QObject {
    Q_OBJECT

private slots:
    void valueLine_data()
    {
        QTest::addColumn<QString>("amounts"); // invoice amount, rate, transport amount, rate
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("lei"); // invoice lei, transport lei, statistical value
        // Each amount is multiplied by its rate and rounded: 1000.50 x 4.2345 = 4236.61725 gives
        // 4237, 100 x 4.2345 = 423.45 gives 423, and together they make 4660.
        QTest::newRow("0 decimals") << "1000.50 4.2345 100 4.2345" << 0 << "4237 423 4660";
        QTest::newRow("2 decimals") << "10 0.12345 _ _" << 2 << "1.23 0 1.23";
        QTest::newRow("half up") << "1 0.125 _ _" << 2 << "0.13 0 0.13";
        QTest::newRow("half down, away from zero") << "-1 0.125 _ _" << 2 << "-0.13 0 -0.13";
        // A binary double holds 1.005 slightly below its written value and would round to 1; exact
        // decimals give 1.01.
        QTest::newRow("1.005 at 2 decimals") << "1.005 1 _ _" << 2 << "1.01 0 1.01";
        QTest::newRow("blank rates count 0") << "1000 _ 50 _" << 2 << "0 0 0";
        // A blank invoice amount empties all three results, although the transport part alone
        // would come to 450. A blank rate, as in the row above, merely counts as 0.
        QTest::newRow("blank invoice amount clears") << "_ 4.5 100 4.5" << 2 << "- - -";
    }
    void valueLine()
    {
        QFETCH(QString, amounts);
        QFETCH(int, decimals);
        QFETCH(QString, lei);
        const QStringList a = amounts.split(u' ');
        // "_" stands for a blank amount because the text is split at spaces and each of the four
        // positions needs a token.
        const auto at = [&a](int i) { return dvvAmount(a.at(i) == QLatin1String("_") ? "" : qPrintable(a.at(i))); };
        const ValueLineLei out = recomputeValueLine({at(0), at(1), at(2), at(3)}, decimals);
        QCOMPARE(QStringList({dvvText(out.invoiceLei), dvvText(out.transportLei), dvvText(out.statistical)}).join(u' '),
                 lei);
        // The cleared flag depends on the invoice amount alone; blank rates or a blank transport
        // amount do not set it.
        QCOMPARE(out.cleared, !at(0).has_value());
    }

    void articleLei_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("lei");
        // The amount and rate passed by the test would give 4237, so 5219 shows that the stored
        // value is used and is still rounded to the decimals. The last row stores nothing and
        // falls back to 4237.
        QTest::newRow("stored, 0 decimals") << "5218.95" << 0 << "5219 0 5219";
        QTest::newRow("stored, 2 decimals") << "2087.58" << 2 << "2087.58 0 2087.58";
        QTest::newRow("none stored: the value line") << "" << 0 << "4237 0 4237";
    }
    void articleLei()
    {
        QFETCH(QString, stored);
        QFETCH(int, decimals);
        QFETCH(QString, lei);
        const ArticleLei out = articleLeiValues(dvvAmount(qPrintable(stored)), dvvAmount("1000.50"),
                                                dvvAmount("4.2345"), Decimal(0), dvvAmount("4.2345"), decimals);
        QCOMPARE(QStringList({dvvText(out.invoiceLei), dvvText(out.transportLei), dvvText(out.total)}).join(u' '), lei);
    }

    void sheets()
    {
        // Three articles fit on a sheet and a started sheet counts whole, so 4 gives 2 and 0 gives
        // none. Naming std::pair on the first element fixes the type of the others in the list.
        for (const auto& [articles, count] : {std::pair{1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {0, 0}})
            QCOMPARE(sheetCount(articles), count);
    }

    // The answer pairs: element i of the first page's arrays is question i + 1.
    void answerPairs_data()
    {
        QTest::addColumn<int>("question");
        QTest::addColumn<bool>("clickedYes");
        QTest::addColumn<bool>("yes"); // the boxes after the click toggled the clicked one
        QTest::addColumn<bool>("no");
        QTest::addColumn<bool>("yesAfter");
        QTest::addColumn<bool>("noAfter");
        // In the rows for questions 4 and 7 the clicked box decides and its partner takes the
        // opposite state, so clearing DA ticks NU. For questions 2 and 3 the boxes stay as the
        // click left them, both ticked or both empty.
        QTest::newRow("8(a) DA over NU") << 4 << true << true << true << true << false;
        QTest::newRow("8(a) DA cleared") << 4 << true << false << false << false << true;
        QTest::newRow("9(b) NU ticked") << 7 << false << true << true << false << true;
        QTest::newRow("7(b) both stay") << 2 << true << true << true << true << true;
        QTest::newRow("7(c) neither stays") << 3 << false << false << false << false << false;
    }
    void answerPairs()
    {
        QFETCH(int, question);
        QFETCH(bool, clickedYes);
        QFETCH(bool, yes);
        QFETCH(bool, no);
        QFETCH(bool, yesAfter);
        QFETCH(bool, noAfter);
        // The parentheses keep the preprocessor from splitting the braces at their comma into two
        // macro arguments.
        QCOMPARE(answerAfterClick(question, clickedYes, {yes, no}), (AnswerPair{yesAfter, noAfter}));
    }

    // Six fields make five lines, since the town and postal code share one. The line breaks are CR
    // LF, as in the addresses expected on the first page.
    void firmBlock()
    {
        ValueDeclarationFillContext c;
        c.firmName = QStringLiteral("Firma");
        c.firmAddress = QStringLiteral("Str. 1");
        c.firmTown = QStringLiteral("Arad");
        c.firmPostalCode = QStringLiteral("310001");
        c.firmFiscalCode = QStringLiteral("RO1");
        c.firmRegisterNumber = QStringLiteral("J02/1/2001");
        QCOMPARE(c.firmBlock(), QStringLiteral("Firma\r\nStr. 1\r\nArad - 310001\r\nCUI: RO1\r\nReg: J02/1/2001"));
    }
};

QTEST_GUILESS_MAIN(TestDvvValueLine)
#include "tst_dvvvalueline.moc"
