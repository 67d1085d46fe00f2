#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"

#include <functional>

namespace tarvix::deliveries {

// What a delivery's consumption filter and need preparation reads of its header.
struct DeliveryPreparationFlags {
    bool customsOperation = false;   // Op_Vamala
    bool domesticGoods = false;      // Consum_Marfuri_Interne
    bool consumesSuspensive = false; // Consuma_Op_Suspensiva
    bool obtainsProducts = false;    // Obtinere_PF
    QString regime;                  // Regim
};

// The header flags of a saved delivery (db::DbError when there is none).
DeliveryPreparationFlags deliveryPreparationFlags(const db::Database& firm, const db::DeliveryKey& key);

// Makes sure the delivery has its consumption filter, through the filter procedures: true when it
// already had one (nothing written, `beforeGenerating` not called); otherwise calls
// `beforeGenerating` (when given), writes the implicit rows (with the customs-operation flag for
// a delivery that consumes suspensive stock, the domestic-goods rows too when all three flags are
// set) and, with `writeCondition`, the condition; returns false.
bool ensureConsumptionFilter(const db::Database& firm, const db::DeliveryKey& key,
                             const DeliveryPreparationFlags& flags, bool writeCondition,
                             const std::function<void()>& beforeGenerating = {});

// Makes sure the delivery has its material need: true when it had one. An existing need is made
// again only when `regenerate` is given and answers yes; a missing one is made after
// `beforeGenerating` (when given). From the technological sheets for a delivery that obtains
// finished products, from its own lines otherwise.
bool ensureMaterialNeed(const db::Database& firm, const db::DeliveryKey& key, bool obtainsProducts,
                        const std::function<bool()>& regenerate = {},
                        const std::function<void()>& beforeGenerating = {});

// The bodies of the filter and need procedures (ConsumptionProcedures.h names them).

// Whether the delivery has its filter: stored condition not empty and filter rows present.
bool hasConsumptionFilter(const db::Database& firm, const db::DeliveryKey& key);
// Replaces the delivery's implicit filter rows (the user's rows stay): the source warehouse and
// goods kind, stock left (Cantitate_ramasa > 0), the stock its regime takes (stockRegimeOf:
// for 3151 the alternatives Regim = 51 and Regim = 5100, the previous regime and the codes of
// the regime list beginning with it; OP_SUSPENSIVA = 0 for a code ending in 00), and for a customs
// operation stock with an import declaration; with `domesticPart` also the domestic-goods rows
// (the same warehouse, goods kind and stock left, outside any suspensive operation).
void writeImplicitFilter(const db::Database& firm, const db::DeliveryKey& key, bool customsOperation,
                         const QString& regime, bool domesticPart);
// The regimes whose entries a delivery under the customs procedure `procedure` takes: the
// previous regime and the codes of the regime list beginning with it (StockRegime::regimesOf);
// none when its stock is not chosen by the entries' regime (a code ending in 00, no code).
QStringList stockRegimesOf(const db::Database& db, const QString& procedure);
// Builds the condition from the rows, stores it in Iesiri_Antet.Filtru_Consum (Null when there
// are no rows) and returns it with the number of stock rows it admits.
struct WrittenFilter {
    QString text;
    int admittedRows = 0;
};
WrittenFilter writeConsumptionFilter(const db::Database& firm, const db::DeliveryKey& key, bool domesticGoods);

// Whether the delivery has need rows.
bool hasMaterialNeed(const db::Database& firm, const db::DeliveryKey& key);
// Replaces the delivery's need: for every product line that has a technological sheet, one row
// per material of it (sheetMaterialNeed); returns the number of rows written.
int generateProductNeed(const db::Database& firm, const db::DeliveryKey& key);
// Replaces the delivery's need for a delivery without finished products: every line needs its
// own article, its quantity, rate 100, no waste.
int generateReturnNeed(const db::Database& firm, const db::DeliveryKey& key);
// The product lines (Antet_Necesar) without a need row: Document_Numar, Document_Data, Cod_MA_PF,
// Denumire, Cantitate, UM, in line order.
db::ResultSet productsWithoutNeed(const db::Database& firm, const db::DeliveryKey& key);

} // namespace tarvix::deliveries
