#pragma once

#include "core/Decimal.h"
#include "database/Database.h"
#include "database/DocumentKeys.h"
#include "database/ResultSet.h"

#include <optional>

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::declarations {

// IMP_DVV_Sursa: one row per article of the declaration group (the articles of
// importDeclarationArticles, in article order), with the columns the value declaration's fill
// reads: DV_Numar (the group's first entry's, Null when it has none), DV_Data, Cod_Vama,
// FurnizorNumeAdresa, Coditie_Livrare, Art_DV, Denumire, Valoare_Valuta, Moneda, Curs_Schimb,
// Valoare_Lei_1, Valoare_Transport, Valoare_Transport_Moneda, Valoare_Transport_Curs,
// Valoare_Lei_2 and Valoare_Lei_Total. Rule (articleLeiValues): see there. The entries keep no
// transport cost apart from their values, so the transport is 0 in the article's currency at
// its rate. Throws DbError as importDeclarationArticles does.
db::ResultSet valueDeclarationSource(const db::Database& firm, const db::DvGroupKey& group, int leiDecimals);

// Rule: an article's lei values in the value declaration. Invoice lei = the lei value of its
// lines as the duties stored it (`storedLei`), rounded half away from zero to `leiDecimals`;
// before the duties stored one (Null), the currency value times the rate by the value line rule.
// Transport lei and the total by the value line rule (recomputeValueLine).
// Example: stored 5218.95 at 0 decimals gives 5219; no stored value, 1000.50 EUR at 4.2345 and
// no transport give 4237 and the total 4237.
struct ArticleLei {
    std::optional<Decimal> invoiceLei;
    std::optional<Decimal> transportLei;
    std::optional<Decimal> total;
};
ArticleLei articleLeiValues(const std::optional<Decimal>& storedLei, const std::optional<Decimal>& currencyValue,
                            const std::optional<Decimal>& rate, const std::optional<Decimal>& transport,
                            const std::optional<Decimal>& transportRate, int leiDecimals);

// IMP_Return_Lista_Facturi: the numbers and dates of the group's invoices (its entries'
// documents, in entry key order, each once) as one text: "<number> / <dd.MM.yyyy>" joined by
// "; ". Empty for a group without entries.
QString declarationInvoiceList(const db::Database& firm, const db::DvGroupKey& group);

// Registers IMP_DVV_Sursa (eight parameters: the six group values, DV_Numar, the lei decimals)
// and IMP_Return_Lista_Facturi (the six group values and the output text in position 7).
void registerValueDeclarationProcedures(db::ProcedureRegistry& registry);

} // namespace tarvix::declarations
