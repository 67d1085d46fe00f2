#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace tarvix::settings {

// How settings values turn into the application state's fields and back into stored text.
// "Nothing" is an invalid QVariant (a value missing from the native store); the local file
// gives the empty text for a missing value, which the number and flag conversions refuse.
class SettingsConversion {
public:
    // A value as stored text: a number its decimal text, a flag "1" or "0", a text unchanged.
    static QString valueAsText(const QVariant& value);

    // Text field: nothing gives the empty text, a number its decimal text.
    static QString toText(const QVariant& value);

    // Whole number in [min, max]: a number as it is, a text that reads as a number in the
    // user's locale or with a decimal point; fractions round half to even. Nothing gives 0;
    // the empty text, other text and values out of range give no result.
    static std::optional<qint64> toWholeNumber(const QVariant& value, qint64 min, qint64 max);

    // Flag: a number or numeric text other than 0, or "True" in any letter case, is true;
    // 0, a numeric text equal to 0 or "False" is false; nothing gives false; the empty text
    // and other text give no result.
    static std::optional<bool> toFlag(const QVariant& value);

    // Rounds to the nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4).
    static double roundHalfEven(double x);

private:
    static std::optional<double> parseNumber(const QString& text);
    static std::optional<double> numberOf(const QVariant& value);
};

} // namespace tarvix::settings
