/*
 * Turns the rows stored in the work file into the two printable forms of the value declaration.
 * Both printout functions follow the same path: read the table, give up with nullopt when it is
 * empty, build a new result set with adjusted or added columns, load the form's definition, set
 * the texts of its unbound boxes and move the rows into the report data. Nothing is written back
 * to the file. The texts are set on the definition held by the returned printout.
 */
#include "ValueDeclarationPrint.h"

#include "ValueDeclarationFile.h"

#include "core/DisplayFormat.h"
#include "database/DbValue.h"
#include "reports/logic/ReportRows.h"
#include "core/Decimal.h"

#include <QDir>

namespace tarvix::declarations {

using db::DbValue;
using db::ResultSet;

namespace {

reports::ReportDefinition formOf(const QString& folder, const char* file, const char* report)
{
    return reports::ReportFile::load(QDir(folder).filePath(QLatin1String(file))).report(QLatin1String(report));
}

// A stored date as a date, whatever form the file gave it back in.
QVariant dvvDate(const QVariant& value)
{
    // Null stays Null, so a missing date prints as an empty box instead of being parsed.
    if (DbValue::isNull(value) || value.typeId() == QMetaType::QDate)
        return value;
    // SQLite has no date type, so a date may come back as text. The first ten characters of
    // "2024-03-05 00:00:00" are the ISO date; text that does not parse is returned unchanged.
    const QDate date = QDate::fromString(value.toString().left(10), Qt::ISODate);
    return date.isValid() ? QVariant(date) : value;
}

bool dvvTicked(const QVariant& value)
{
    if (DbValue::isNull(value))
        return false;
    // A number is tested first, so 1 and -1 both count as ticked and a zero does not; a value that
    // is no number falls back to QVariant's own conversion to bool.
    const auto n = Decimal::fromVariant(value);
    return n ? !n->isZero() : value.toBool();
}

// The bottom table's currency ("EUR = ") and rate ("4.9735 lei") of a sheet's first article.
QVariant currencyText(const QVariant& code)
{
    return DbValue::isNull(code) ? QVariant() : QVariant(code.toString() + QStringLiteral(" = "));
}

QVariant rateText(const QVariant& rate, const QLocale& locale)
{
    // A missing rate gives Null, so the box stays empty instead of showing " lei" alone.
    if (DbValue::isNull(rate))
        return QVariant();
    return DisplayFormat::format(rate, QStringLiteral("#,##0.0000"), locale) + QStringLiteral(" lei");
}

} // namespace

std::optional<DvvPrintout> firstPagePrintout(const db::Database& workFile, const QString& definitionFolder)
{
    const ResultSet stored = workFile.query(QStringLiteral("SELECT * FROM Pag_1 ORDER BY Id LIMIT 1"));
    if (stored.isEmpty())
        return std::nullopt;
    // The stored result is const, so the page is a new one-row set with the same fields, in which
    // the date alone is replaced.
    ResultSet page(stored.fields());
    QVector<QVariant> row = stored.row(0);
    row[stored.indexOf(QStringLiteral("Data_Intocmirii"))] = dvvDate(row.at(stored.indexOf(QStringLiteral("Data_Intocmirii"))));
    page.appendRow(row);

    DvvPrintout out{formOf(definitionFolder, kFirstPageDefinition, "Rep_DVV_pag_1"), {}};
    // Fourteen boxes, a NU and a DA for each question. The box in the definition bears the name of
    // its column; a box the definition lacks is skipped.
    for (int k = 1; k <= 7; ++k)
        for (bool yes : {false, true}) {
            const QString column = dvv::answerColumn(k, yes);
            if (reports::ReportField* box = out.definition.field(QStringLiteral("Detail"), column))
                box->text = dvvTicked(page.value(0, column)) ? QStringLiteral("X") : QString();
        }
    // The page is moved away here, so the answers above must be read before this line.
    out.data.main = reports::rowsOf(std::move(page));
    return out;
}

Decimal declarationTotal(const ResultSet& sheets)
{
    Decimal total;
    for (int i = 0; i < sheets.rowCount(); ++i)
        for (int place = 1; place <= 3; ++place) {
            const QVariant value = sheets.value(i, QStringLiteral("Valoare_Statistica_%1").arg(place));
            // Null is passed over, and a value that cannot be read as a number adds 0, so one bad
            // cell does not stop the printout.
            if (!DbValue::isNull(value))
                total += Decimal::fromVariant(value).value_or(Decimal());
        }
    return total;
}

QString declarationTotalCaption(const Decimal& total, const QLocale& locale)
{
    return QStringLiteral("TOTAL DVV IN LEI : ") + DisplayFormat::format(total.toVariant(), QStringLiteral("##,##0.00"), locale);
}

std::optional<DvvPrintout> otherPagesPrintout(const db::Database& workFile, const QString& definitionFolder,
                                              const QLocale& locale)
{
    // Id decides between sheets with the same Ordonare, which keeps them in the order they were
    // added.
    const ResultSet stored = workFile.query(QStringLiteral("SELECT * FROM Articole_3 ORDER BY Ordonare, Id"));
    if (stored.isEmpty())
        return std::nullopt;
    QStringList fields = stored.fields();
    // These four names and the four values appended to each row below must stay in the same order,
    // since a row is matched to its fields by position.
    fields << QStringLiteral("Moneda_A1") << QStringLiteral("Curs_A1") << QStringLiteral("Moneda_B11")
           << QStringLiteral("Curs_B11");
    ResultSet sheets(fields);
    for (int i = 0; i < stored.rowCount(); ++i) {
        QVector<QVariant> row = stored.row(i);
        // Just the article in place 1 supplies the currencies and rates shown for the whole sheet.
        row << currencyText(stored.value(i, QStringLiteral("Val_Fact_Moneda_1")))
            << rateText(stored.value(i, QStringLiteral("Val_Fact_Curs_1")), locale)
            << currencyText(stored.value(i, QStringLiteral("Incarc_Ext_Moneda_1")))
            << rateText(stored.value(i, QStringLiteral("Incarc_Ext_Curs_1")), locale);
        sheets.appendRow(row);
    }
    DvvPrintout out{formOf(definitionFolder, kOtherPagesDefinition, "Rep_DVV_pag_restul_Mod_2"), {}};
    if (reports::ReportField* fel = out.definition.field(QStringLiteral("Detail"), QStringLiteral("Fel")))
        fel->text = QStringLiteral("M2");
    // The total is worked out from the sheets while they are still here; the move into the report
    // data below has to come after it.
    if (reports::ReportField* sum = out.definition.field(QStringLiteral("Footer"), QStringLiteral("Suma_Total")))
        sum->text = declarationTotalCaption(declarationTotal(sheets), locale);
    out.data.main = reports::rowsOf(std::move(sheets));
    return out;
}

} // namespace tarvix::declarations
