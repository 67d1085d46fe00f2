#pragma once

#include "database/Database.h"
#include "database/ResultSet.h"

namespace tarvix::lookup {

// The code lists a document's header boxes offer, each as code and description in code order.
enum class CodeList {
    Warehouses,      // Cod_Magazie (firm)
    EntryCodes,      // Cod_Intrare (firm)
    Partners,        // Furnizori (firm)
    Articles,        // MA_PF: code, Romanian and foreign name (firm)
    PurchaseOrigins, // "IM" and "RO", the goods bought from import or from Romania (firm)
    Origins,         // Prov (common)
    Currencies,      // Monezi (common)
    DeliveryTerms,   // Incoterms (common)
    CustomsOffices,  // Vami (common)
};
// The customs code lists of the common database (regimes, taxes, payment modes …) are
// CustomsCodeLists' (reference/logic).

// Whether a list is the firm's own; the others are the common database's.
bool isFirmList(CodeList list);

// The rows of a list, read from the firm's or the common database as the list belongs.
db::ResultSet readCodeList(CodeList list, const db::Database& firm, const db::Database& common);

// Which kinds of operation (FEL_INTRARI_ANTET) a document may take.
enum class OperationKinds {
    All,
    Customs, // OP_VAMALA 1
    Other,   // OP_VAMALA 0
    None,    // an unknown origin is offered no kind
};

// The kinds of operation (code, operation, regime, description, partial exemption, suspensive)
// in code order.
db::ResultSet readOperationKinds(const db::Database& common, OperationKinds which);

} // namespace tarvix::lookup
