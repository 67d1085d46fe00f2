#pragma once

#include "deliveries/logic/SelectedDelivery.h"

namespace tarvix::deliveries {

// The consumption filter of the delivery given: its rows, and its condition written whenever
// the editor is shown.
struct ConsumptionFilterRequest {
    static constexpr char window[] = "Frm_Filtru_Iesiri_Antet";

    SelectedDelivery delivery;
};

// The material need of the delivery given, per product line.
struct MaterialNeedRequest {
    static constexpr char window[] = "Frm_Iesiri_Necesar";

    db::DeliveryKey key;
};

// The closing console of the delivery given: it checks and closes that delivery, whatever the
// list selects meanwhile.
struct ClosingConsoleRequest {
    static constexpr char window[] = "Frm_Inchide_Livrare";

    SelectedDelivery delivery;
};

// The product lines of the delivery given that have no need.
struct ProductsWithoutNeedRequest {
    static constexpr char window[] = "Frm_PF_Fara_Necesar";

    db::DeliveryKey key;
};

// The need of the delivery given against the stock available to it, material by material.
struct NeedAgainstStockRequest {
    static constexpr char window[] = "Frm_Iesiri_Necesar_Stoc";

    db::DeliveryKey key;
};

// The consumption rows of the closed delivery given, to correct by hand.
struct ConsumptionLinesRequest {
    static constexpr char window[] = "Frm_Consum";

    db::DeliveryKey key;
};

// The new delivery the waste of the closed delivery given becomes.
struct WasteDeliveryRequest {
    static constexpr char window[] = "Frm_Deseuri_Optiune";

    db::DeliveryKey key;
};

} // namespace tarvix::deliveries
