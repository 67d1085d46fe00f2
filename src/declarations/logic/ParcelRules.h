#pragma once

#include "core/DecimalFwd.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace tarvix::declarations {

// Rule: the preference code a parcel line carries: "100" and "00" give "00", "01" and "30A" give
// "01", "RO" stays "RO" (exact, case-sensitive comparison); a missing code (Null, empty) gives
// "00"; any other code its first 2 characters ("ro" stays "ro", "ABC" gives "AB", "5" stays "5").
QString parcelPreference(const QVariant& code);

// Rule: a text cut to the width of its parcel column: its first `width` characters; a missing value
// (Null) stays Null, and so does the empty text when `emptyIsNull` (the authorisation number).
QVariant parcelCut(const QVariant& value, int width, bool emptyIsNull = false);

// Rule: the part of a parcel line in its declaration's guarantee total: duty + commission + VAT
// in lei, a missing amount counting as 0 (10 + 1 + 19 = 30; Null + 0.5 + 9.5 = 10).
Decimal parcelGuaranteePart(const QVariant& duty, const QVariant& commission, const QVariant& vat);

// Rule: "vechi" of a parcel import header: false when the declaration's guarantee is refunded on
// discharge (Se_Restituie_La_Lichidare true), true when it is not or not known.
bool parcelOldDeclaration(const QVariant& refundOnDischarge);

// Rule: "Alte comentarii" of a parcel import header: the EUR.1 number; when it is missing, the
// login name, " /// " and the day of the transfer in the short date form.
QString parcelComment(const QVariant& eur1Number, const QString& login, const QDate& today);

} // namespace tarvix::declarations
