#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class QHeaderView;
class QLocale;

namespace tarvix::ui {

class DataGrid;

// The room a grid column needs so that nothing it shows is cut: its heading (in the heading's
// font, on as many lines as the heading holds) and the widest value it shows, in the bold
// font of the footer, which shows the same values.
//
// The widest value is a realistic one by the column's kind: a date in the short form; a number
// in the column's pattern with eleven integer digits and the pattern's decimals (an amount of
// fifteen digits with four decimals), without a pattern such an amount with four decimals, a
// whole number of five digits. Texts need their heading, and a column of codes its longest
// code when the model names it (GridRoles::WidestCodeRole): a customs office or a tariff code
// is wider than the word that names it; a name may be cut at the column's edge.
namespace GridColumnFit {

// The widest value of a column in its kind; empty for a text column.
QString widestValue(const QString& pattern, int declaredType, const QLocale& locale);

// Pixels the heading needs in its section.
int headingWidth(const QHeaderView& header, const QString& caption);

// The longest of a column's values when every one (Nulls aside) is a text of one word of at
// most GridRoles::kCodeLength characters, a column of codes; none otherwise. `value` reads the
// column's value in a row, for rows 0 to rows - 1.
QVariant widestCode(int rows, const std::function<QVariant(int row)>& value);

// Pixels a cell (or the footer) needs to show `text`.
int valueWidth(const DataGrid& grid, const QString& text);

// Pixels the column needs: the most of its heading, its widest value and the text the window
// sets in its footer.
int neededWidth(const DataGrid& grid, int column);

} // namespace GridColumnFit

} // namespace tarvix::ui
