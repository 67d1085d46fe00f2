#pragma once

#include "GridValueParser.h"

#include <QLocale>
#include <QString>

namespace tarvix::ui {

// The data errors a grid describes in its own words: the grid's own refusal of a typed text,
// and the record set's data errors (db::RecordSetDataError::Number).
namespace GridDataError {
constexpr int TypeMismatch = 13; // a typed text that is no number or date of the column
constexpr int WrongType = 245;
constexpr int NotNull = 515;
constexpr int Reference = 547;
constexpr int UniqueIndex = 2601;
constexpr int UniqueKey = 2627;
constexpr int TooLong = 8152;
} // namespace GridDataError

// What the grid knows of the column a data error came from: its heading as the grid shows it
// (empty when the error belongs to the whole row), the kind of value it takes and, for a text
// or code, the most characters it takes (0 unknown).
struct GridErrorColumn {
    QString heading;
    GridValueKind kind = GridValueKind::Text;
    int maxLength = 0;
};

// The description a grid shows for a data error, in the user's words: the column by its
// heading and the form it takes (a number with the locale's decimal separator, a date in the
// program's short form, a code of at most so many characters). An error the grid does not
// describe itself (another number) keeps `fallback`, the text of whoever refused the value.
QString gridDataErrorDescription(int number, const GridErrorColumn& column, const QLocale& locale,
                                 const QString& fallback);

} // namespace tarvix::ui
