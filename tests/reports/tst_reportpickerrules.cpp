/*
 * Checks the rules that turn a chosen report number and a list row into the report to run, its
 * parameters and the values that must be filled in, without a window or a database. Hand-made rows
 * stand in for the entry and delivery lists. The run() result of each picker's rule is flattened
 * by runText() and requiredText(), so one text comparison covers number, order and empty values.
 * The flag and report number conversions are checked last.
 */
#include "reports/logic/ReportPicker.h"

#include <QDate>
#include <QTest>

using namespace tarvix;
using reports::PickerRow;

namespace {

// A row of the entry list, its fields in a different order from the parameters' order.
PickerRow entryListRow(const QVariant& cumulation)
{
    // Names and values pair up by index, so a field added to one list needs its value at the same
    // place in the other.
    return {{"DV_Numar", "Document_Numar", "Document_Data", "Cod_Magazie", "Cod_Intrare", "Cod_Vama", "Cod_Furnizor",
             "Fel_Import", "DV_Data", "Moneda", "Doc_Transport", "CumulPeDoc", "Provenienta"},
            {"DV-9", "IMP-1", QDate(2024, 3, 15), "M1", "MA", "ROBV", "F1", "4000", QDate(2024, 3, 14), "EUR", "CMR-5",
             cumulation, "IM"}};
}

// A row of the delivery list: the key first, as its query gives it, then named fields.
PickerRow deliveryListRow(const QVariant& number, const QVariant& date)
{
    // DV_Data stands before DV_Numar here, while the parameters of 10578 want the number first, so
    // copying the fields in row order would fail.
    return {{"Document_Numar", "Document_Data", "Cod_Magazie_Sursa", "Cod_Intrare_Sursa", "Validat", "Cod_Vama",
             "DV_Data", "DV_Numar"},
            {"LIV-1", QDate(2024, 4, 20), "M1", "MA", "True", "ROCJ", date, number}};
}

QString shown(const QVariant& v)
{
    // An invalid or Null value shows as <>, which tells it from an empty text, shown as nothing.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("<>");
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

QString runText(const reports::PickerRun& run)
{
    QStringList parts;
    for (const QVariant& p : run.parameters)
        parts.append(shown(p));
    return QString::number(run.reportNumber) + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

QString requiredText(const reports::PickerRun& run)
{
    QStringList parts;
    for (const reports::RequiredValue& r : run.required)
        parts.append(r.label + QStringLiteral("=") + shown(r.value));
    return parts.join(QStringLiteral("; "));
}

// The group key in parameter order: DV_Numar, the row's first field, comes last, so taking the
// fields as they stand would not pass.
const QString kGroup = QStringLiteral("ROBV, F1, 4000, 2024-03-14, EUR, CMR-5, DV-9");

} // namespace

class TestReportPickerRules : public QObject {
    Q_OBJECT

private slots:
    void entryPicker_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QVariant>("cumulation");
        QTest::addColumn<QString>("expected");
        // The flag decides between 10002 and 10004, whichever of the two was chosen: set gives
        // 10004, not set gives 10002.
        QTest::newRow("10002, documents apart -> 10004") << 10002 << QVariant("True") << "10004: " + kGroup;
        QTest::newRow("10004, documents together -> 10002") << 10004 << QVariant("False") << "10002: " + kGroup;
        QTest::newRow("10002 kept, flag 0") << 10002 << QVariant(0) << "10002: " + kGroup;
        QTest::newRow("10004 kept, flag -1") << 10004 << QVariant(-1) << "10004: " + kGroup;
        QTest::newRow("10002, flag true in small letters") << 10002 << QVariant("true") << "10004: " + kGroup;
        QTest::newRow("10002, flag Null") << 10002 << QVariant() << "10002: " + kGroup;
        QTest::newRow("10590 the entry's key") << 10590 << QVariant("True") << "10590: IMP-1, 2024-03-15, M1, MA";
        QTest::newRow("any other: the group key") << 10001 << QVariant("True") << "10001: " + kGroup;
        // 32767 is the largest signed 16-bit number, so a report number must not pass through a
        // type that small.
        QTest::newRow("number above 32767") << 40001 << QVariant("False") << "40001: " + kGroup;
    }
    void entryPicker()
    {
        QFETCH(int, chosen);
        QFETCH(QVariant, cumulation);
        QFETCH(QString, expected);
        const reports::PickerRun run = reports::entryReportPicker().run(chosen, entryListRow(cumulation));
        QCOMPARE(runText(run), expected);
        QVERIFY(run.required.isEmpty());
    }

    void deliveryPicker_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<QVariant>("date");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("required");
        QTest::newRow("any report: key by position, empty 5th")
            << 10500 << QVariant("DVE-7") << QVariant(QDate(2024, 4, 21)) << "10500: LIV-1, 2024-04-20, M1, MA, <>"
            << "";
        // The parameters put the number before the date, the required values the date before the
        // number; the user sees the messages in the second order.
        QTest::newRow("10578: the declaration, empty 4th")
            << 10578 << QVariant("DVE-7") << QVariant(QDate(2024, 4, 21)) << "10578: DVE-7, 2024-04-21, ROCJ, <>"
            << "DVE Data=2024-04-21; DVE Numar=DVE-7";
        // Missing values do not stop the rule: it still returns a run, with empty parameters and
        // the gaps listed under required, and leaves it to the caller to refuse it.
        QTest::newRow("10580 without declaration: date first")
            << 10580 << QVariant() << QVariant() << "10580: <>, <>, ROCJ, <>"
            << "DVE Data=<>; DVE Numar=<>";
    }
    void deliveryPicker()
    {
        QFETCH(int, chosen);
        QFETCH(QVariant, number);
        QFETCH(QVariant, date);
        QFETCH(QString, expected);
        QFETCH(QString, required);
        const reports::PickerRun run = reports::deliveryReportPicker().run(chosen, deliveryListRow(number, date));
        QCOMPARE(runText(run), expected);
        QCOMPARE(requiredText(run), required);
    }

    // The key is taken by position: a list whose first fields differ in name still gives them.
    void deliveryKeyByPosition()
    {
        PickerRow row = deliveryListRow("DVE-7", QDate(2024, 4, 21));
        // With fields 0 and 2 renamed, a lookup by name would lose LIV-1 and M1.
        row.fields[0] = QStringLiteral("Numar");
        row.fields[2] = QStringLiteral("Magazie");
        QCOMPARE(runText(reports::deliveryReportPicker().run(10500, row)),
                 QStringLiteral("10500: LIV-1, 2024-04-20, M1, MA, <>"));
    }

    void flagsAndNumbers()
    {
        // The word true in any letter case sets the flag, and so do 1 and -1.
        for (const QVariant& yes :
             {QVariant("True"), QVariant("TRUE"), QVariant(1), QVariant(-1), QVariant(true), QVariant("1")})
            QVERIFY2(reports::pickerFlag(yes), qPrintable(yes.toString()));
        for (const QVariant& no :
             {QVariant("False"), QVariant(0), QVariant(), QVariant(""), QVariant("da"), QVariant(false)})
            QVERIFY2(!reports::pickerFlag(no), qPrintable(no.toString()));
        QCOMPARE(reports::pickerReportId(QStringLiteral("40001")), std::optional<int>(40001));
        // Blank or unreadable text gives no number at all rather than 0, and 10x is refused whole,
        // not read as 10.
        QCOMPARE(reports::pickerReportId(QStringLiteral(" ")), std::optional<int>());
        QCOMPARE(reports::pickerReportId(QString()), std::optional<int>());
        QCOMPARE(reports::pickerReportId(QStringLiteral("10x")), std::optional<int>());
    }
};

// This main starts a QCoreApplication only, so no widget may be used in these tests.
QTEST_GUILESS_MAIN(TestReportPickerRules)
#include "tst_reportpickerrules.moc"
