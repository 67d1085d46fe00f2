/*
 * Works out in pixels how wide a column must be so that its content is not cut. neededWidth takes
 * the largest of three measurements: the heading, a sample value and the footer text. The sample
 * comes from widestValue, which formats a run of nines or a late December date for the locale, so
 * no rows are read for it. widestCode does scan rows, through a callback; neededWidth does not
 * call it but asks the adapter for the longest code by role. An empty text measures 0 and so drops
 * out of the maximum.
 */
#include "GridColumnFit.h"

#include "DataGrid.h"
#include "GridModelAdapter.h"
#include "GridNumberFormat.h"
#include "GridRoles.h"

#include "core/Decimal.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>

namespace tarvix::ui::GridColumnFit {

namespace {

// The decimals a number pattern writes: the digit places after its point (a named pattern
// writes two).
int patternDecimals(const QString& pattern)
{
    // Only the part before the first semicolon counts: "0.00;(0.000)" gives 2.
    const QString first = pattern.section(QLatin1Char(';'), 0, 0);
    // Without a digit place the pattern is taken for a named one.
    if (!first.contains(QLatin1Char('0')) && !first.contains(QLatin1Char('#')))
        return 2;
    const qsizetype point = first.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    int decimals = 0;
    // Other characters after the point are passed over, so "0.0# kg" gives 2.
    for (qsizetype i = point + 1; i < first.size(); ++i)
        if (first.at(i) == QLatin1Char('0') || first.at(i) == QLatin1Char('#'))
            ++decimals;
    return decimals;
}

// nines(11, 4) gives "99999999999.9999" and nines(5, 0) gives "99999" with no point. The point is
// '.' in any locale, as this text is input for Decimal::fromString; the locale comes in when the
// value is formatted.
QString nines(int integerDigits, int decimals)
{
    QString text(integerDigits, QLatin1Char('9'));
    if (decimals > 0)
        text += QLatin1Char('.') + QString(decimals, QLatin1Char('9'));
    return text;
}

bool isDateType(int type)
{
    return type == QMetaType::QDate || type == QMetaType::QDateTime;
}

bool isWholeType(int type)
{
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
        || type == QMetaType::ULongLong || type == QMetaType::Short;
}

bool isNumberType(int type)
{
    return type == QMetaType::Double || type == QMetaType::Float || isWholeType(type)
        || type == qMetaTypeId<Decimal>();
}

} // namespace

QString widestValue(const QString& pattern, int declaredType, const QLocale& locale)
{
    // Day and month both have two digits, so a form that drops leading zeros still shows its full
    // length.
    const QDate widestDate(2026, 12, 28);
    // The declared type matters only without a pattern; otherwise the pattern alone decides.
    if (pattern.isEmpty()) {
        if (isDateType(declaredType))
            return DisplayFormat::shortDate(widestDate, locale);
        // Must come before isNumberType, which is also true for whole types: an Int column would
        // otherwise be sized for 99999999999.9999 instead of 99999.
        if (isWholeType(declaredType))
            return GridNumberFormat::format(Decimal::fromString(nines(5, 0))->toVariant(), QString(), locale);
        if (isNumberType(declaredType))
            return GridNumberFormat::format(Decimal::fromString(nines(11, 4))->toVariant(), QString(), locale);
        return {};
    }
    if (DisplayFormat::isDatePattern(pattern))
        return GridNumberFormat::format(QDateTime(widestDate, QTime(23, 58, 58)), pattern, locale);
    if (DisplayFormat::isNumberPattern(pattern))
        return GridNumberFormat::format(Decimal::fromString(nines(11, patternDecimals(pattern)))->toVariant(), pattern,
                                        locale);
    return {};
}

int headingWidth(const QHeaderView& header, const QString& caption)
{
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.text = caption;
    const QStyle* style = header.style();
    const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, &option, &header);
    int extra = 2 * margin + 2;
    if (header.isSortIndicatorShown())
        extra += style->pixelMetric(QStyle::PM_HeaderMarkSize, &option, &header) + margin;
    const QFontMetrics metrics(header.font());
    // TextWordWrap is a text flag, not an alignment flag, so it has to be tested on the integer
    // value.
    const bool wraps = (header.defaultAlignment().toInt() & Qt::TextWordWrap) != 0;
    // A maximum height of 40 with a line spacing of 15 gives (40 - 6) / 15 = 2 lines. The inner
    // qMax prevents a division by zero, the outer one keeps a line for a very low header.
    const int lines = wraps ? qMax(1, (header.maximumHeight() - 6) / qMax(1, metrics.lineSpacing())) : 1;
    int width = metrics.horizontalAdvance(caption);
    if (lines > 1) {
        // The narrowest width at which the wrapped caption still takes no more lines than the
        // heading holds, never narrower than its longest word.
        int widest = 0;
        for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = qMax(widest, metrics.horizontalAdvance(word));
        // An even split is the best that wrapping can do, so the search starts there: 200 px on
        // two lines starts at 100, or at 120 if the longest word needs 120.
        int tried = qMax(widest, width / lines);
        while (tried < width
               && metrics.boundingRect(QRect(0, 0, tried, 10000), Qt::TextWordWrap, caption).height()
                      > lines * metrics.lineSpacing())
            tried += 4;
        // Steps of 4 can pass the one-line width: for 202 px on two lines the search may run from
        // 101 to 201 and then 205, which is brought back to 202.
        width = qMin(width, tried);
    }
    return width + extra;
}

QVariant widestCode(int rows, const std::function<QVariant(int row)>& value)
{
    QString widest;
    for (int row = 0; row < rows; ++row) {
        const QVariant v = value(row);
        // Nulls and values that are not strings are passed over and do not end the scan.
        if (v.isNull() || v.metaType().id() != QMetaType::QString)
            continue;
        const QString text = v.toString().trimmed();
        // One text that is too long or has an inner space settles that this is no column of codes,
        // so the remaining rows are not read. Spaces at the ends were trimmed and do not count.
        if (text.size() > GridRoles::kCodeLength || text.contains(QLatin1Char(' ')))
            return {};
        // Length is compared in characters, not pixels; among equally long codes the first stays.
        if (text.size() > widest.size())
            widest = text;
    }
    return widest.isEmpty() ? QVariant() : QVariant(widest);
}

int valueWidth(const DataGrid& grid, const QString& text)
{
    if (text.isEmpty())
        return 0;
    QFont bold = grid.font();
    bold.setBold(true);
    // Cells draw 2 px in from each edge, the footer 2 and 3; one more for the grid line.
    return QFontMetrics(bold).horizontalAdvance(text) + 6;
}

int neededWidth(const DataGrid& grid, int column)
{
    const GridColumn& setup = grid.column(column);
    int needed = headingWidth(*grid.horizontalHeader(), grid.caption(column));
    // Such cells show a box or a button instead of their value, so only the heading counts.
    if (setup.checkBox || setup.button == GridButton::Cell)
        return needed;
    // An unbound column has no declared type to ask the model for. It still gets a sample value if
    // it has a pattern; without one the sample is empty.
    const int declared = grid.adapter()->isUnbound(column)
        ? int(QMetaType::UnknownType)
        : grid.adapter()->headerData(column, Qt::Horizontal, GridRoles::ValueTypeRole).toInt();
    needed = qMax(needed, valueWidth(grid, widestValue(setup.format, declared, grid.locale())));
    if (!grid.adapter()->isUnbound(column))
        needed = qMax(needed, valueWidth(grid, grid.adapter()->headerData(column, Qt::Horizontal,
                                                                          GridRoles::WidestCodeRole).toString()));
    // A sum shows in the column's pattern (the widest value covers it); a text the window sets
    // is measured as it is.
    if (!setup.footerSum)
        needed = qMax(needed, valueWidth(grid, grid.footerText(column)));
    return needed;
}

} // namespace tarvix::ui::GridColumnFit
