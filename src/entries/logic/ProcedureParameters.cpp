/*
 * Converts loosely typed procedure arguments into texts, dates, numbers, decimal counts and flags.
 * Null is tested before any conversion, so a missing argument is kept apart from an unreadable
 * one. The decimal count is read through the number reader and then narrowed to its range.
 */
#include "ProcedureParameters.h"

#include "database/DbError.h"
#include "database/DbValue.h"

#include <QDateTime>

namespace tarvix::entries {

using db::DbError;
using db::DbValue;

QString textParameter(const QVariant& value)
{
    return DbValue::isNull(value) ? QString() : value.toString();
}

std::optional<QDate> dateParameter(const QString& procedure, const QVariant& value)
{
    if (DbValue::isNull(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The ISO attempt reads only the first ten characters, so "2024-03-05 10:20:00" gives 5 March
    // 2024 with its time dropped. The other two formats must match the whole text, as "5.3.2024"
    // does.
    for (const QString& format :
         {QStringLiteral("yyyy-MM-dd"), QStringLiteral("d.M.yyyy"), QStringLiteral("d/M/yyyy")}) {
        const QDate date =
            QDate::fromString(text.left(format == QLatin1String("yyyy-MM-dd") ? 10 : text.size()), format);
        if (date.isValid())
            return date;
    }
    throw DbError(QStringLiteral("%1: \"%2\" nu este o data.").arg(procedure, text));
}

std::optional<Decimal> numberParameter(const QString& procedure, const QVariant& value)
{
    // A blank text counts as missing and must be caught here, before the conversion whose failure
    // throws.
    if (DbValue::isNull(value) || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()))
        return std::nullopt;
    const auto number =
        Decimal::fromVariant(value.typeId() == QMetaType::QString ? QVariant(value.toString().trimmed()) : value);
    if (!number)
        throw DbError(QStringLiteral("%1: \"%2\" nu este un numar.").arg(procedure, value.toString()));
    return number;
}

int decimalsParameter(const QString& procedure, const QVariant& value)
{
    const auto number = numberParameter(procedure, value);
    // Unlike other numbers, a missing count is an error. Cutting the fraction and comparing finds
    // non-whole values: 2.5 becomes 2 and is refused, while 2.00 equals 2 and passes.
    if (!number || *number < 0 || *number > kMaxAmountDecimals
        || number->round(0, Decimal::Rounding::TowardZero) != *number)
        throw DbError(QStringLiteral("%1: numarul de zecimale trebuie sa fie intre 0 si %2.")
                          .arg(procedure)
                          .arg(kMaxAmountDecimals));
    return int(number->toDouble());
}

bool flagParameter(const QVariant& value)
{
    if (DbValue::isNull(value))
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Numbers are tried before words, so a text "0" is false and "1" true; a text that is no
    // number is true only when it spells "true" in any letter case.
    const auto number = Decimal::fromVariant(value);
    if (number)
        return !number->isZero();
    const QString text = value.toString().trimmed().toLower();
    return text == QLatin1String("true");
}

} // namespace tarvix::entries
