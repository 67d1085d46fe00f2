#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace tarvix::ui {

// Numbers written exactly into a workbook. The workbook writer prints a number with 16
// significant digits, which changes some doubles (0.30000000000000004 reads back as 0.3, the
// largest double as infinity) and every Decimal or integer of more digits. Such a number goes
// into the sheet as the text of a cell marked by a style of its own, and once the workbook is
// closed the marked cells become number cells holding that text.

// The text a number cell holds for a finite number (a double, an integer or a Decimal): the
// shortest text that reads back as the same double ("E" before an exponent), an integer's digits,
// a Decimal's digits without the trailing zeros of its scale.
QString exactNumberText(const QVariant& value);

// The text the workbook writer prints for `value` itself (16 significant digits).
QString writerNumberText(double value);

// Turns the cells of the first worksheet of the closed workbook at `path` that are marked by
// one of the styles `markerStyles` (text cells holding a number's text) into number cells of
// the same text and style (so an amount keeps its column's format), streaming the sheet through
// a temporary file. Returns an empty text on success, otherwise what failed.
QString unmarkNumberCells(const QString& path, const QList<int>& markerStyles);

} // namespace tarvix::ui
