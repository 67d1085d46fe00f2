/*
 * Checks the reference table rules as plain calls on values, with no database or window. Tariff
 * codes and unit rows are table-driven: Qt Test runs the slot ending in _data first, then the slot
 * of the same name once for each row, which fetches the columns by name. Refusals are compared as
 * whole texts, an empty text meaning that the value is accepted, so a change of wording in the
 * rules fails here too.
 */
#include "reference/logic/ReferenceTableRules.h"

#include <QTest>

using namespace tarvix;
using Unit = ReferenceTableRules::Unit;

namespace {

// Callers that dereference the result do so unchecked, so their text must be a valid number.
std::optional<Decimal> number(const char* text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}

} // namespace

class TestReferenceTableRules : public QObject {
    Q_OBJECT

private slots:
    // A short code is filled with zeros on the right and a long one loses its end: 85171200 gains
    // 000, 851712000019 drops its final 9. A lone blank counts as no code, but a leading blank
    // before digits takes up one of the eleven places.
    void tariffCodeHasElevenCharacters_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("code");
        QTest::newRow("missing") << QVariant() << "00000000000";
        QTest::newRow("null") << QVariant(QMetaType::fromType<QString>()) << "00000000000";
        QTest::newRow("one blank") << QVariant(" ") << "00000000000";
        QTest::newRow("eight digits") << QVariant("85171200") << "85171200000";
        QTest::newRow("eleven") << QVariant("85171200001") << "85171200001";
        QTest::newRow("twelve") << QVariant("851712000019") << "85171200001";
        QTest::newRow("blanks kept") << QVariant(" 8517") << " 8517000000";
    }
    void tariffCodeHasElevenCharacters()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, code);
        QCOMPARE(ReferenceTableRules::NormalizeTariffCode(value), code);
    }

    // A letter passes when its code equals the last argument or when the flag is true; the refusal
    // quotes that last argument.
    void guaranteeLetters()
    {
        const QString refusal = QStringLiteral("Posibil doar codul fiscal: RO100\r\nSau SG Comisionar");
        QCOMPARE(ReferenceTableRules::guaranteeLetterRefusal("RO100", false, "RO100"), QString());
        QCOMPARE(ReferenceTableRules::guaranteeLetterRefusal("RO200", true, "RO100"), QString());
        QCOMPARE(ReferenceTableRules::guaranteeLetterRefusal("RO200", false, "RO100"), refusal);
        QCOMPARE(ReferenceTableRules::guaranteeLetterRefusal("ro100", false, "RO100"), refusal); // exactly its own
    }

    void unitRows_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("base");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("refusal");
        const QString notPositive = QStringLiteral("Raportul de transformare trebuie sa fie un numar mai mare decat 0");
        QTest::newRow("box of twelve") << "BAX" << false << "12" << QString();
        QTest::newRow("fraction") << "G" << false << "0.001" << QString();
        QTest::newRow("zero") << "G" << false << "0" << notPositive;
        QTest::newRow("negative") << "G" << false << "-1" << notPositive;
        QTest::newRow("missing") << "G" << false << "" << notPositive;
        QTest::newRow("second base unit") << "KG" << true << "1"
                                          << "Articolul are deja unitatea de masura de baza BUC";
        // BUC is already the base unit here as well, yet the ratio is what gets refused, so the
        // ratio check has to come before the search for another base unit.
        QTest::newRow("base unit of two") << "KG" << true << "2"
                                          << "Unitatea de masura de baza are raportul de transformare 1";
    }
    void unitRows()
    {
        QFETCH(QString, unit);
        QFETCH(bool, base);
        QFETCH(QString, ratio);
        QFETCH(QString, refusal);
        // The base unit stands second, so a rule that looked only at the first of the other units
        // would miss it.
        const QList<Unit> others = {{"BAX", false, number("12")}, {"BUC", true, number("1")}};
        QCOMPARE(ReferenceTableRules::unitRefusal({unit, base, Decimal::fromString(ratio)}, others), refusal);
    }

    // The worked example of the rules: 2.5 boxes of 12 BUC are 30 BUC.
    void quantityInBaseUnits()
    {
        QCOMPARE(ReferenceTableRules::quantityInBaseUnits(*number("2.5"), *number("12")), Decimal(30));
        // The ratio multiplies also below 1: 1500 * 0.001 = 1.5.
        QCOMPARE(ReferenceTableRules::quantityInBaseUnits(*number("1500"), *number("0.001")), *number("1.5"));
    }
};

QTEST_MAIN(TestReferenceTableRules)
#include "tst_referencetablerules.moc"
