#pragma once

#include "LookupRequest.h"
#include "LookupRow.h"

namespace tarvix::lookup {

// The rates a tariff row gives a document line under its preference code P (the rule is in
// docs/rules.md, "Rates of a tariff row"). The row's rate columns hold texts in point
// notation, "EX" for exempt, or Null; the cells receive numbers (Decimal), never texts in the
// workstation's notation:
// - duty: the column named P ("100" when P is "RO"), without outer blanks: "EX" gives 0; empty
//   or Null gives the conventional duty, column "100" ("EX" there gives 0, Null stays Null);
//   otherwise its number;
// - commission: column "Comision" when P is "100", "RO" or "00", otherwise 0;
// - VAT: column "TVA";
// - excise: 0 when column "ACCIZE" is empty, otherwise its number;
// - additional code: column "Aditional_ASY" as the tariff holds it (a code keeps its zeros).
// Comparisons with "RO", "100", "00" and "EX" are exact: "ex" is no exemption and, being no
// number, fails. A rate column the row lacks (P without its column) or a rate that is no
// number throws std::out_of_range or std::invalid_argument; cells written before stay written.
// Cells whose column is -1 are not written.
class TariffRates {
public:
    static void apply(const QString& preference, const LookupRow& row, const TariffRateColumns& columns,
                      LookupTarget& target);

    // A rate text as a number; Null or empty gives Null. Throws std::invalid_argument for a
    // text that is no number in point notation.
    static QVariant number(const QVariant& rate);
};

} // namespace tarvix::lookup
