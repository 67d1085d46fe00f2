/*
 * Converts between what a user types in a cell and the value stored for it. kindFor() decides
 * whether a column holds text, numbers or dates; parse() and editText() then take that kind for
 * reading and for showing the value, so both should be given the same one. Numbers go through
 * Decimal, after the locale's notation has been rewritten with a decimal point.
 */
#include "GridValueParser.h"

#include "core/DisplayFormat.h"
#include "core/ValueHelpers.h"

#include "GridNumberFormat.h"

#include "core/Decimal.h"

#include <QDate>

namespace tarvix::ui {

namespace {

// The typed number in point notation without grouping, when the locale (or, failing that,
// point notation) reads it.
std::optional<QString> pointNotation(const QString& text, const QLocale& locale)
{
    bool ok = false;
    locale.toDouble(text, &ok);
    if (ok) {
        QString t = text;
        // Grouping has to go before the decimal sign becomes a point, or a locale that groups with
        // points would lose the new one: German "1.234,5" becomes "1234,5" and then "1234.5".
        t.remove(locale.groupSeparator());
        t.replace(locale.decimalPoint(), QLatin1String("."));
        t.replace(locale.negativeSign(), QLatin1String("-"));
        t.remove(locale.positiveSign());
        return t;
    }
    QLocale::c().toDouble(text, &ok);
    if (ok) {
        QString t = text;
        t.remove(u',');
        t.remove(u'+');
        return t;
    }
    return std::nullopt;
}

QDate readDate(const QString& text, const QLocale& locale)
{
    // The user's own format comes first, so it settles the order of day and month where a text
    // could be read both ways; the fixed patterns serve only what the locale rejects.
    if (const QDate d = locale.toDate(text, DisplayFormat::shortDateFormat(locale)); d.isValid())
        return d;
    for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDate d = locale.toDate(text, type);
        if (d.isValid())
            return d;
    }
    for (const char* f : {"d.M.yyyy", "d/M/yyyy", "d-M-yyyy", "yyyy-M-d"}) {
        const QDate d = QDate::fromString(text, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace

// The first answer wins: the pattern, then the declared type, then the current value, with text as
// the last resort.
GridValueKind GridValueParser::kindFor(const QString& pattern, const QVariant& current, int declaredType)
{
    if (GridNumberFormat::isDatePattern(pattern))
        return GridValueKind::Date;
    if (GridNumberFormat::isNumberPattern(pattern))
        return GridValueKind::Number;
    if (declaredType == QMetaType::QDate || declaredType == QMetaType::QDateTime)
        return GridValueKind::Date;
    if (declaredType == QMetaType::QString)
        return GridValueKind::Text;
    // A null variant of the declared type is enough to ask isNumber() about the type itself.
    if (declaredType != QMetaType::UnknownType && declaredType != QMetaType::Bool
        && tarvix::isNumber(QVariant(QMetaType(declaredType))))
        return GridValueKind::Number;
    if (tarvix::isNumber(current))
        return GridValueKind::Number;
    if (current.typeId() == QMetaType::QDate || current.typeId() == QMetaType::QDateTime)
        return GridValueKind::Date;
    return GridValueKind::Text;
}

std::optional<QVariant> GridValueParser::parse(const QString& text, GridValueKind kind, const QLocale& locale)
{
    const QString t = text.trimmed();
    switch (kind) {
    case GridValueKind::Text:
        return QVariant(text);
    case GridValueKind::Number: {
        // A null value means the cell was emptied, while nullopt means the text could not be read.
        if (t.isEmpty())
            return QVariant(QMetaType::fromType<double>());
        const auto point = pointNotation(t, locale);
        if (!point)
            return std::nullopt;
        const auto number = Decimal::fromString(*point);
        if (!number)
            return std::nullopt;
        return number->toVariant();
    }
    case GridValueKind::Date: {
        if (t.isEmpty())
            return QVariant(QMetaType::fromType<QDate>());
        const QDate d = readDate(t, locale);
        if (!d.isValid())
            return std::nullopt;
        return QVariant(d);
    }
    }
    return std::nullopt;
}

QString GridValueParser::editText(const QVariant& value, GridValueKind kind, const QLocale& locale)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (kind) {
    case GridValueKind::Number:
        if (Decimal::fromVariant(value))
            return GridNumberFormat::format(value, QString(), locale);
        break;
    case GridValueKind::Date:
        if (const QDateTime when = GridNumberFormat::dateOf(value); when.isValid())
            return DisplayFormat::shortDate(when.date(), locale);
        break;
    case GridValueKind::Text:
        break;
    }
    // Also reached when a value does not convert to its column's kind, so it is shown as it is
    // instead of blank.
    return value.toString();
}

} // namespace tarvix::ui
