/*
 * Reads the stock card of an article: the entry lines under a condition, the consumption rows that
 * took from them and the article's remaining stock. stockCardFilter() builds the condition that
 * both list functions put into their SQL with its values bound. Each list is read once and
 * totalled from the rows already fetched. stockCardFigures() then nets the two lists, and the text
 * functions prepare the display.
 */
#include "StockCard.h"

#include "entries/logic/EntryStock.h"

#include "core/DisplayFormat.h"
#include "database/DbValue.h"
#include "database/Dialect.h"
#include "database/procedures/ProcedureParameters.h"
#include "database/procedures/ProcedureRegistry.h"

namespace tarvix::stock {

namespace {

// The join needs all four key columns: with one left out, a line could meet the headers of other
// documents and its quantity would count more than once. The leading space matters, as the text is
// appended straight after a column list.
const QString kCardLinesJoin = QStringLiteral(
    " FROM Magazie_Antet INNER JOIN Magazie_Continut"
    " ON Magazie_Antet.Document_Numar = Magazie_Continut.Document_Numar"
    " AND Magazie_Antet.Document_Data = Magazie_Continut.Document_Data"
    " AND Magazie_Antet.Cod_Magazie = Magazie_Continut.Cod_Magazie"
    " AND Magazie_Antet.Cod_Intrare = Magazie_Continut.Cod_Intrare");

// The sum of a column of the rows, exact; a Null counts 0.
Decimal columnSum(const db::ResultSet& rows, int column)
{
    // A value that is present but does not convert to a Decimal counts 0 as well, so one bad cell
    // does not stop the card.
    Decimal sum;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QVariant value = rows.value(row, column);
        if (!db::DbValue::isNull(value))
            sum += Decimal::fromVariant(value).value_or(Decimal());
    }
    return sum;
}

// Throws before any query is sent. It checks only that the condition has text, not that the
// article is in it.
void requireCondition(const db::SqlCondition& condition)
{
    // The card always compares the article; without a condition it would read every line.
    if (condition.sql.trimmed().isEmpty())
        throw std::invalid_argument("the stock card needs its condition");
}

// Wraps a result as a list whose totals the caller still has to fill in.
StockCardList listOf(db::ResultSet rows)
{
    StockCardList list;
    // Taken before the move below empties the rows. No row gives 1 and one row gives 2, the first
    // count for which shown() is true.
    list.count = rows.rowCount() + 1;
    list.rows = std::make_shared<const db::ResultSet>(std::move(rows));
    return list;
}

} // namespace

entries::TagFilter stockCardFilter(const db::Dialect& dialect, const QList<entries::CriterionBox>& boxes,
                                   const QString& start, const QString& end)
{
    // Both list queries can take this condition, because each applies it to kCardLinesJoin, where
    // the period's column exists.
    return entries::buildTagFilter(dialect, boxes, start, end, kStockCardPeriodColumn);
}

StockCardList stockCardEntries(const db::Database& firm, const db::SqlCondition& condition)
{
    requireCondition(condition);
    const db::Dialect& d = firm.dialect();
    // Cantitate has to stay the first column, since the total below is read by position. The three
    // %n places take the text columns of the order; Document_Pozitia comes last to keep a
    // document's lines in sequence.
    StockCardList list = listOf(firm.query(
        QStringLiteral("SELECT Magazie_Continut.Cantitate, Magazie_Continut.UM, Magazie_Continut.Cod_MA_PF,"
                       " Magazie_Continut.Document_Numar, Magazie_Continut.Document_Data,"
                       " Magazie_Continut.Document_Pozitia, Magazie_Antet.DV_Numar, Magazie_Antet.DV_Data,"
                       " Magazie_Continut.Art_DV, Magazie_Continut.Cantitate_ramasa, Magazie_Continut.Cod_Magazie,"
                       " Magazie_Continut.Cod_Intrare, Magazie_Continut.Denumire, Magazie_Continut.Denumire_EN")
            + kCardLinesJoin + condition.where()
            + QStringLiteral(" ORDER BY Magazie_Continut.Document_Data, %1, %2, %3, Magazie_Continut.Document_Pozitia")
                  .arg(d.byCodePoint(QStringLiteral("Magazie_Continut.Document_Numar")),
                       d.byCodePoint(QStringLiteral("Magazie_Continut.Cod_Magazie")),
                       d.byCodePoint(QStringLiteral("Magazie_Continut.Cod_Intrare"))),
        condition.params));
    list.quantity = columnSum(*list.rows, 0);
    return list;
}

StockCardList stockCardOutputs(const db::Database& firm, const db::SqlCondition& condition)
{
    requireCondition(condition);
    // The lines under the condition first, then their consumption rows: read the other way
    // round, a server may match every consumption row against the lines before it filters.
    const QString lines = QStringLiteral("WITH Linii AS MATERIALIZED (SELECT Magazie_Continut.Document_Numar,"
                                         " Magazie_Continut.Document_Data, Magazie_Continut.Cod_Magazie,"
                                         " Magazie_Continut.Cod_Intrare, Magazie_Continut.Document_Pozitia")
                          + kCardLinesJoin + condition.where() + QStringLiteral(") ");
    // The condition's placeholders all lie inside Linii, so its parameters are bound once and in
    // their own order. A line without consumption gives no row, one consumed three times gives
    // three. The ID settles the order within one delivery.
    StockCardList list = listOf(firm.query(
        lines + QStringLiteral("SELECT Iesiri_Consum.Consum_Cantitate, Iesiri_Consum.Consum_Cantitate_Rebuturi,"
                       " Iesiri_Consum.Consum_UM, Iesiri_Consum.Document_Numar, Iesiri_Consum.Document_Data,"
                       " Iesiri_Consum.Consum_Document_Numar, Iesiri_Consum.Consum_Document_Data,"
                       " Iesiri_Consum.PF_Obtinut_Cod_MA_PF AS PF_Obtinut, Iesiri_Consum.Consum_Cod_Magazie,"
                       " Iesiri_Consum.Consum_Cod_Intrare, Iesiri_Consum.Consum_Document_Pozitia")
            + QStringLiteral(" FROM Linii INNER JOIN Iesiri_Consum"
                             " ON Iesiri_Consum.Consum_Document_Numar = Linii.Document_Numar"
                             " AND Iesiri_Consum.Consum_Document_Data = Linii.Document_Data"
                             " AND Iesiri_Consum.Consum_Cod_Magazie = Linii.Cod_Magazie"
                             " AND Iesiri_Consum.Consum_Cod_Intrare = Linii.Cod_Intrare"
                             " AND Iesiri_Consum.Consum_Document_Pozitia = Linii.Document_Pozitia"
                             " ORDER BY Iesiri_Consum.Document_Data, %1, Iesiri_Consum.ID")
                  .arg(firm.dialect().byCodePoint(QStringLiteral("Iesiri_Consum.Document_Numar"))),
        condition.params));
    // Positions 0 and 1 of the SELECT above: the quantity issued and the waste.
    list.quantity = columnSum(*list.rows, 0);
    list.waste = columnSum(*list.rows, 1);
    return list;
}

Decimal articleStock(const db::Database& firm, const QString& article)
{
    // SQL gives Null for a sum over no rows, which becomes 0 below. Rounding goes away from zero
    // at the half: 0.0000005 gives 0.000001 and -0.0000005 gives -0.000001.
    const QVariant sum = firm.scalar(QStringLiteral("SELECT %1 FROM Magazie_Continut WHERE Cod_MA_PF = ?")
                                         .arg(firm.dialect().exactSum(QStringLiteral("Cantitate_ramasa"))),
                                     {article});
    return Decimal::fromVariant(sum).value_or(Decimal()).round(6, Decimal::Rounding::HalfAwayFromZero);
}

StockCardFigures stockCardFigures(const StockCardList& entries, const StockCardList& outputs, const Decimal& total)
{
    StockCardFigures f;
    // The total is passed through and takes no part in the selection, which covers only the
    // filtered lines. With 100 entered and no output shown, out is 0 and the selection stays 100.
    f.in = entries.shown() ? entries.quantity : Decimal();
    f.out = outputs.shown() ? outputs.quantity + outputs.waste : Decimal();
    f.selection = f.in - f.out;
    f.total = total;
    return f;
}

QString stockCardFigureText(const Decimal& value, const QLocale& locale)
{
    return DisplayFormat::format(value.toVariant(), QStringLiteral("##,##0.000000"), locale);
}

QString stockCardArticleLine(const QString& article, const StockCardList& entries)
{
    // A default list has a count of 1 and no rows, so both tests come before the rows are used.
    if (!entries.shown() || !entries.rows)
        return article;
    const db::ResultSet& rows = *entries.rows;
    // Reads the first row by field name, so the order of the columns does not matter here. A
    // missing piece keeps its separator: article MX with UM KG, Denumire Tabla and no Denumire_EN
    // ends in "Tabla // ".
    const auto piece = [&rows](const char* field) { return rows.value(0, QLatin1String(field)).toString(); };
    return QStringList{article, piece("UM"), piece("Denumire"), piece("Denumire_EN")}.join(QStringLiteral(" // "));
}

void registerStockCardProcedures(db::ProcedureRegistry& registry)
{
    // Takes two parameters, counted from 0 in the code: the article code is read from 0 and the
    // stock is set in 1. The result set is empty because the answer travels in the output
    // parameter.
    registry.add(QStringLiteral("Fisa_Magazie_Stoc_Final"), 2, [](const db::Database& firm, db::ProcedureParameters& p) {
        p.set(1, articleStock(firm, p.requiredText(0, u"codul articolului")).toVariant());
        return db::ResultSet();
    });
}

} // namespace tarvix::stock
