#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvix::ui {

// How a grid cell's typed text becomes a value, and which text its editor starts with.
enum class GridValueKind { Text, Number, Date };

class GridValueParser {
public:
    // A column's kind: from its display pattern when it has one, else from the column's
    // declared type (a QMetaType id, as the model tells it) when known, else from the value the
    // cell holds.
    static GridValueKind kindFor(const QString& pattern, const QVariant& current,
                                 int declaredType = QMetaType::UnknownType);

    // The value for a typed text. A number is read in the locale's notation (group separators
    // where the locale puts them) or, failing that, with a decimal point, and becomes an exact
    // Decimal; a date is read in the locale's short or long form, as d.M.yyyy, d/M/yyyy or in
    // ISO form. Blank text gives Null for numbers and dates and the empty text for texts.
    // nullopt when the text is no number or date.
    static std::optional<QVariant> parse(const QString& text, GridValueKind kind, const QLocale& locale);

    // The text an editor shows for a value: numbers in the locale's notation without
    // grouping, dates in its short form.
    static QString editText(const QVariant& value, GridValueKind kind, const QLocale& locale);
};

} // namespace tarvix::ui
