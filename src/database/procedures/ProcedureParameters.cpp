/*
 * Turns the loosely typed positional values of one call into texts, dates, decimals, counts and
 * flags, or refuses them with a DbError. The optional readers hold the parsing; date, number and
 * decimals call them and refuse an empty result, so both forms accept the same notations. Outputs
 * go through set into the list the caller passed, which the object holds by reference, so that
 * list must outlive it.
 */
#include "ProcedureParameters.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "core/Decimal.h"

#include <QDateTime>

namespace tarvix::db {

namespace {

// Gives an invalid QDate when no notation fits; the caller turns that into a refusal.
QDate dateFromText(const QString& text)
{
    // ISO first, as the program itself writes dates (a time after the date is ignored), then the
    // day-first notations the users write.
    const QDate iso = QDate::fromString(text.left(10), Qt::ISODate);
    if (iso.isValid())
        return iso;
    // These patterns get the whole text, not its first ten characters, so "5.3.2024" is read but
    // "5.3.2024 10:30" is not.
    for (const QString& format : {QStringLiteral("d.M.yyyy"), QStringLiteral("d/M/yyyy")}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    return {};
}

} // namespace

bool ProcedureParameters::isMissing(int index) const
{
    const QVariant v = value(index);
    return DbValue::isNull(v) || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

void ProcedureParameters::set(int index, const QVariant& value)
{
    // Setting index 3 on a list of one value first grows it to four, with Null at 1 and 2.
    while (m_params.size() <= index)
        m_params.append(QVariant());
    m_params[index] = value;
}

QString ProcedureParameters::text(int index) const
{
    const QVariant v = value(index);
    return DbValue::isNull(v) ? QString() : v.toString();
}

QString ProcedureParameters::requiredText(int index, QStringView caption) const
{
    if (isMissing(index))
        refuseMissing(index, caption);
    return text(index);
}

std::optional<QDate> ProcedureParameters::optionalDate(int index, QStringView caption) const
{
    if (isMissing(index))
        return std::nullopt;
    const QVariant v = value(index);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString given = v.toString().trimmed();
    const QDate date = dateFromText(given);
    if (!date.isValid())
        refuseValue(index, caption, QStringLiteral("\"%1\" nu este o data").arg(given));
    return date;
}

QDate ProcedureParameters::date(int index, QStringView caption) const
{
    const auto date = optionalDate(index, caption);
    // refuseMissing does not return, so the dereference below is reached only with a value.
    if (!date)
        refuseMissing(index, caption);
    return *date;
}

std::optional<Decimal> ProcedureParameters::optionalNumber(int index, QStringView caption) const
{
    if (isMissing(index))
        return std::nullopt;
    const QVariant v = value(index);
    const bool isText = v.typeId() == QMetaType::QString;
    const auto number = Decimal::fromVariant(isText ? QVariant(v.toString().trimmed()) : v);
    // A bool is refused even if it converts to a number, so true cannot pass as the amount 1.
    if (!number || v.typeId() == QMetaType::Bool)
        refuseValue(index, caption, QStringLiteral("\"%1\" nu este un numar").arg(v.toString()));
    return number;
}

Decimal ProcedureParameters::number(int index, QStringView caption) const
{
    const auto number = optionalNumber(index, caption);
    if (!number)
        refuseMissing(index, caption);
    return *number;
}

int ProcedureParameters::decimals(int index, QStringView caption) const
{
    const auto number = optionalNumber(index, caption);
    // The missing case must come first, as the other tests dereference the number. Rounding toward
    // zero detects fractions: 2.5 becomes 2, differs and is refused, while 2.0 passes. A missing
    // count gets this range message too.
    if (!number || *number < 0 || *number > kMaxAmountDecimals
        || number->round(0, Decimal::Rounding::TowardZero) != *number)
        refuseValue(index, caption,
                    QStringLiteral("numarul de zecimale trebuie sa fie intre 0 si %1").arg(kMaxAmountDecimals));
    // Going through double loses nothing here, as only whole numbers from 0 to 6 get this far.
    return int(number->toDouble());
}

bool ProcedureParameters::flag(int index) const
{
    if (isMissing(index))
        return false;
    const QVariant v = value(index);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // Numbers are tried before the word: "0" gives false and "-1" gives true. Text that is neither
    // a number nor "true" gives false and is not refused.
    if (const auto number =
            Decimal::fromVariant(v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v))
        return !number->isZero();
    return v.toString().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString ProcedureParameters::nameOf(int index, QStringView caption)
{
    const QString position = QStringLiteral("parametrul %1").arg(index + 1);
    return caption.isEmpty() ? position : caption.toString() + QStringLiteral(" (") + position + QLatin1Char(')');
}

void ProcedureParameters::refuseMissing(int index, QStringView caption) const
{
    throw DbError(QStringLiteral("%1: lipseste %2.").arg(m_procedure, nameOf(index, caption)));
}

void ProcedureParameters::refuseValue(int index, QStringView caption, const QString& what) const
{
    throw DbError(QStringLiteral("%1: %2: %3.").arg(m_procedure, nameOf(index, caption), what));
}

} // namespace tarvix::db
