#pragma once

#include "LookupRequest.h"
#include "LookupRow.h"

namespace tarvix::lookup {

// How a found or picked row goes into the target row of a request; the lookup and the pick
// list copy the same way.
class LookupCopy {
public:
    // Table mode: each pair in order, the field into its cell; a Null empties the cell, except
    // for the eighth pair, whose cell keeps its value when the field is Null or the empty text.
    // More than nine pairs copy nothing.
    static void pairs(const LookupRequest& request, const LookupRow& row);

    // Tariff mode: the code (pairs[0]), then the rates (TariffRates) unless the request ignores
    // the origin or the row's preference cell is empty (Null, the empty text or one blank).
    static void tariff(const LookupRequest& request, const LookupRow& row);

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
