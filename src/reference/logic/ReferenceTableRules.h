#pragma once

#include "core/Decimal.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace tarvix {

// The rules of the reference tables that hold no screen: the customs code of an article, the
// guarantee letters a firm may keep, and the units of measure of an article.
class ReferenceTableRules {
public:
    // The customs code as an article stores it, eleven characters: a missing code (Null, the
    // empty text, one blank) gives "00000000000", a shorter one is filled up with "0" at its end
    // (8 characters get "000"), a longer one keeps its first eleven. Nothing else changes.
    static QString NormalizeTariffCode(const QVariant& value);

    // Why a guarantee letter may not be saved, or an empty text when it may: a firm keeps its
    // own letters (the guarantor's fiscal code exactly its own) and brokers' letters.
    static QString guaranteeLetterRefusal(const QString& guarantorFiscalCode, bool brokerLetter,
                                          const QString& currentFirmFiscalCode);

    // One unit of an article: 1 unit = ratio base units; the base unit has the ratio 1.
    struct Unit {
        QString unit;
        bool base = false;
        std::optional<Decimal> ratio; // nothing when missing or no number
    };
    // Why a unit row may not be saved among the article's other rows (the row itself not among
    // them), or an empty text: its ratio must be a number above 0, that of the base unit 1, and
    // an article has one base unit.
    static QString unitRefusal(const Unit& row, const QList<Unit>& otherRows);

    // A quantity counted in a unit, in the article's base units: quantity x ratio.
    static Decimal quantityInBaseUnits(const Decimal& quantity, const Decimal& ratio);
};

} // namespace tarvix
