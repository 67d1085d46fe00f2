/*
 * Pure conversions from the values a declaration query returns to the values the parcel tables
 * hold, with no database access and no state. The two helpers settle what counts as missing: one
 * for texts, one for amounts. The public rules build on them, so a Null never reaches a string or
 * sum unnoticed.
 */
#include "ParcelRules.h"

#include "core/DisplayFormat.h"
#include "database/DbValue.h"
#include "core/Decimal.h"

namespace tarvix::declarations {

namespace {

bool missingText(const QVariant& value)
{
    return db::DbValue::isNull(value) || value.toString().isEmpty();
}

// Null and a value that cannot be read as a decimal both count as zero, so one unusable tax does
// not void the sum of the others.
Decimal amountOrZero(const QVariant& value)
{
    if (db::DbValue::isNull(value))
        return Decimal();
    return Decimal::fromVariant(value).value_or(Decimal());
}

} // namespace

QString parcelPreference(const QVariant& code)
{
    if (missingText(code))
        return QStringLiteral("00");
    const QString text = code.toString();
    // Whole codes are compared before the cut to two characters below, which would otherwise turn
    // "100" into "10" and "30A" into "30".
    if (text == u"100" || text == u"00")
        return QStringLiteral("00");
    if (text == u"01" || text == u"30A")
        return QStringLiteral("01");
    if (text == u"RO")
        return text;
    return text.left(2);
}

QVariant parcelCut(const QVariant& value, int width, bool emptyIsNull)
{
    if (db::DbValue::isNull(value))
        return QVariant();
    const QString text = value.toString();
    // Without the flag an empty text stays an empty text, distinct from Null.
    if (emptyIsNull && text.isEmpty())
        return QVariant();
    return text.left(width);
}

Decimal parcelGuaranteePart(const QVariant& duty, const QVariant& commission, const QVariant& vat)
{
    return amountOrZero(duty) + amountOrZero(commission) + amountOrZero(vat);
}

bool parcelOldDeclaration(const QVariant& refundOnDischarge)
{
    if (db::DbValue::isNull(refundOnDischarge))
        return true;
    return !refundOnDischarge.toBool();
}

QString parcelComment(const QVariant& eur1Number, const QString& login, const QDate& today)
{
    if (!missingText(eur1Number))
        return eur1Number.toString();
    return login + QStringLiteral(" /// ") + DisplayFormat::shortDate(today);
}

} // namespace tarvix::declarations
