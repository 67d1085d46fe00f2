#pragma once

#include "database/Database.h"

namespace tarvix {

// The code lists of the common database that the editors of operation kinds and additional
// codes offer in their drop-down lists: code first, description second, ordered by the code.
class CustomsCodeLists {
public:
    static db::ResultSet operations(const db::Database& common);
    static db::ResultSet regimes(const db::Database& common);
    // The regimes whose code begins with the last character of the operation code (the
    // regimes of IM4 begin with 4). The character goes to the database as a parameter.
    static db::ResultSet regimesOfOperation(const db::Database& common, const QString& operation);
    // The natures of transaction as "1.1" (TR1_COD "." TR2_COD) with their description.
    static db::ResultSet transactions(const db::Database& common);
    static db::ResultSet declarationPaymentModes(const db::Database& common);
    static db::ResultSet taxes(const db::Database& common);
    static db::ResultSet paymentModes(const db::Database& common);
    // The customs declaration's header lists: currencies by their code (Moneda_COD, where the
    // documents' header offers the symbol), countries, counties, and the kinds of attached
    // document (DocAtasate) its documents' grid offers.
    static db::ResultSet currencyCodes(const db::Database& common);
    static db::ResultSet countries(const db::Database& common);
    static db::ResultSet counties(const db::Database& common);
    // The tariff preferences (Preferinte), the default of a taken-over line.
    static db::ResultSet preferences(const db::Database& common);
    static db::ResultSet attachedDocumentKinds(const db::Database& common);
};

} // namespace tarvix
