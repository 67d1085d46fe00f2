#pragma once

#include "core/Decimal.h"

#include <QVariant>
#include <QVector>
#include <optional>

namespace tarvix::entries {

// The quantity rules of an import entry line, on exact decimals. A line is also a stock row:
// Cantitate is its quantity in the article's base unit (Raport × Cantitate_Supl) and
// Cantitate_ramasa what deliveries can still take of it. docs/rules.md ("Import entry lines:
// quantities and remaining stock") gives a worked example of each rule.
class EntryLineRules {
public:
    // A number held by a cell or a field; nothing for Null, a blank text or no number.
    static std::optional<Decimal> number(const QVariant& value);

    // A line's cells by position (EntryLine::Column).
    using LineCells = QVector<QVariant>;

    // Missing as the editor's required columns count it: Null, the empty text or one blank.
    static bool missing(const QVariant& value);

    // Before a line's required columns are checked: a missing article number is the line's
    // position; a domestic entry's line (origin "RO") pays no duty, commission or excise and
    // comes from RO (its VAT stays); a missing tariff code is "01011010000", a missing country
    // "RO".
    static void fillLineDefaults(LineCells& line, const QString& origin);
    // After: the unit values follow net weight and value (perUnit; kept when they cannot be
    // worked out), an additional code "0" is "000", a missing exemption flag 0; a line that is
    // not exempted keeps no exemption number or date, an exempted one without an additional
    // code ("000") takes the exemption code of the settings, "074" when there is none.
    static void settleLineCodes(LineCells& line, const QString& exemptionCode);

    // A quantity typed into a line must be above zero.
    static bool quantityAccepted(const Decimal& quantity) { return quantity.sign() > 0; }

    // Net weight and currency value follow the quantity: Net = Net_Unitar × quantity and
    // Valoare_Valuta = PretUnitar_Valuta × quantity, unrounded; a missing unit value counts as 0.
    struct Products {
        Decimal net;
        Decimal value;
    };
    static Products quantityProducts(const std::optional<Decimal>& netPerUnit,
                                     const std::optional<Decimal>& pricePerUnit, const Decimal& quantity);

    // The unit values a stored line keeps: Net_Unitar = Net / quantity and
    // PretUnitar_Valuta = Valoare_Valuta / quantity, both to 6 decimals rounded half to even;
    // nothing for a quantity of 0 or a missing value (the unit value then stays as it was).
    static std::optional<Decimal> perUnit(const std::optional<Decimal>& total, const std::optional<Decimal>& quantity);

    // Base-unit quantity and remaining quantity of a line being stored, from its ratio (a
    // missing one counts as 1), its quantity and what was stored before; Raport × quantity is
    // the base quantity rule of core/BaseQuantity.h (6 decimals):
    // - a new line, or one from which nothing was consumed (stored Cantitate equal to the
    //   stored remaining quantity): Cantitate = Cantitate_ramasa = Raport × quantity;
    // - a line from which goods were consumed: Cantitate = Raport × quantity and the remaining
    //   quantity moves by as much as Cantitate did (remaining += new Cantitate − old Cantitate);
    //   refused when the remaining quantity would fall below zero.
    struct Stock {
        Decimal quantity;  // Cantitate
        Decimal remaining; // Cantitate_ramasa
        bool consumed = false;
        bool refused = false;
    };
    static Stock stockOnSave(const std::optional<Decimal>& ratio, const Decimal& quantity,
                             const std::optional<Decimal>& storedQuantity,
                             const std::optional<Decimal>& storedRemaining);
};

} // namespace tarvix::entries
