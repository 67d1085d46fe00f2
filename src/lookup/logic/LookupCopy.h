#pragma once

#include "LookupRequest.h"
#include "LookupRow.h"

#include "reference/logic/TariffAtDate.h"

namespace tarvix::lookup {

// How a found or picked row goes into the target row of a request; the lookup and the pick
// list copy the same way.
class LookupCopy {
public:
    // Table mode: each pair in order, the field into its cell; a Null empties the cell, except
    // for the eighth pair, whose cell keeps its value when the field is Null or the empty text.
    // More than nine pairs copy nothing.
    static void pairs(const LookupRequest& request, const LookupRow& row);

    // Tariff mode: the code (pairs[0]), then the rates of the row under the line's preference
    // (tariffLineRates) unless the request ignores the origin or the line's preference cell is
    // empty (Null, the empty text or one blank). The cells receive numbers (Decimal; a zero as
    // the integer 0, a rate the tariff gives none of as Null), never texts; the additional code
    // as the tariff holds it. Cells whose column is -1 are not written.
    static void tariff(const LookupRequest& request, const TariffRow& row);
    // The row the found text names: the tariff row's code and description.
    static LookupRow tariffFound(const TariffRow& row);

    // "VALOARE GASITA: " followed by the code, the separator and the description (a Null
    // joins as the empty text). The lookup separates with " : " in table mode and "  -  "
    // with the tariff's description; the pick list always with " : ".
    static QString foundText(const LookupRow& row, int descriptionField, const QString& separator);
    // "VALOARE NEGASITA : " followed by the typed code.
    static QString notFoundText(const QString& value);
    // What the not-found box says: "NU GASESC : " followed by the typed code.
    static QString notFoundMessage(const QString& value);
};

} // namespace tarvix::lookup
