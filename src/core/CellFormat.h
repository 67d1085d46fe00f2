#pragma once

#include <QString>
#include <QVariant>

namespace tarvix {

// What a workbook cell's number format makes of the number it holds, as the spreadsheet
// program shows it. Shared by the .xlsx and the .xls readers.
struct NumberFormat {
    enum class Shape {
        Plain,      // the number itself
        DateOrTime, // a serial number of the workbook's date system
        ZeroPadded, // digits only, written with leading zeros ("0000000000")
    };
    Shape shape = Shape::Plain;
    int digits = 0; // ZeroPadded: the digits the format writes at least

    // The format of built-in number `id` (0..163) or of the workbook's own `code`.
    static NumberFormat of(int id, const QString& code);
};

// A serial number as a date, or a date and time when it has a time of day; the number itself
// when it lies outside the calendar the date system covers (1900 system: days counted from
// 1899-12-30, right for every date after February 1900; 1904 system: day 0 is 1904-01-01).
QVariant SerialDate(double serial, bool system1904 = false);

// The value a number cell reads as under its format:
// - a date or time format: SerialDate;
// - a zero-padded format: a whole number as the text the program shows, with its leading zeros
//   (201100000 under "0000000000" reads "0201100000"), so that a code kept as a number keeps
//   them; a fraction stays a number;
// - any other format: the number.
QVariant FormattedNumber(double number, const NumberFormat& format, bool system1904 = false);

// A cell's reference as the spreadsheet program shows it: row 2, column 1 (both from 0) is "B3".
QString CellReference(int row, int column);

} // namespace tarvix
