#pragma once

#include <QString>

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::deliveries {

// The firm database's procedures of consumption and delivery closing, by name. Parameters 1 to 4
// of the delivery procedures are always the delivery's key: Document_Numar (text), Document_Data
// (date or its ISO text), Cod_Magazie_Sursa, Cod_Intrare_Sursa.
namespace consumption {
// Filter: whether the delivery has its filter (5 out), the implicit filter rows (5 customs
// operation flag, 6 regime), the condition written from the rows (5 domestic goods flag,
// 6 out the condition; rows: the number of stock rows it admits).
inline const QString checkFilter = QStringLiteral("Iesiri_verifica_Fitru");
inline const QString implicitFilter = QStringLiteral("Iesiri_Generare_Filtru_Implicit");
inline const QString implicitFilterDomestic = QStringLiteral("Iesiri_Generare_Fitru_Implicit_Marfuri_RO");
inline const QString writeFilter = QStringLiteral("Iesiri_Scrie_Filtru_Antet");
// Need: whether it exists (5 out), its generation from the technological sheets (finished
// products) or from the lines themselves (returns), whether a product line lacks it (5 out).
inline const QString checkNeed = QStringLiteral("Iesiri_verifica_Necesar");
inline const QString needForProducts = QStringLiteral("Iesiri_Generare_Necesar_PF");
inline const QString needForReturns = QStringLiteral("Iesiri_Generare_Necesar_NON_PF");
inline const QString checkProductsWithoutNeed = QStringLiteral("Iesiri_verifica_PF_Fara_Necesar");
// Reports: the need against the stock available (5 the sort column), the products without need.
inline const QString availableStock = QStringLiteral("Iesiri_return_stoc_disponibil");
inline const QString productsWithoutNeed = QStringLiteral("Iesiri_PF_Fara_Necesar");
// Transfer of a closed delivery to another suspensive regime (5 destination warehouse, 6
// destination goods kind, 7 customs office, 8 transport document).
inline const QString transferToRegime = QStringLiteral("Iesiri_TransfAltRegim");
// Waste into a new delivery: whether a closed delivery has waste (5 out), whether a delivery
// exists (1 number, 2 date, 3 warehouse, 4 goods kind, 5 out), the new delivery (1 number,
// 2 date, 3 operation kind, 4 operation code, 5 regime, 6-9 the closed delivery's key).
inline const QString checkWaste = QStringLiteral("Iesiri_verifica_Deseuri");
inline const QString checkDeliveryExists = QStringLiteral("Iesiri_Verifica_Existenta_Antet");
inline const QString newWasteDelivery = QStringLiteral("Iesiri_Deseuri_Noua");
// Technological sheets: products without a sheet, products with one, deleting one (1 product).
inline const QString productsWithoutSheet = QStringLiteral("Fisa_PF_selectie_fara_fisa");
inline const QString productsWithSheet = QStringLiteral("Fisa_PF_Selectie");
inline const QString deleteSheet = QStringLiteral("Fisa_PF_Sterge");
} // namespace consumption

// Registers the procedures above that are built into the registry; registerDeliveryProcedures
// calls it, so whoever registers the delivery procedures has these too.
void registerConsumptionProcedures(db::ProcedureRegistry& registry);

} // namespace tarvix::deliveries
