#pragma once

#include "deliveries/logic/DeliveryListFilter.h"

namespace tarvix {

// The list of deliveries under the selection's year and goods kind.
struct DeliveryListRequest {
    static constexpr char window[] = "Frm_Lista_Iesiri";

    deliveries::DeliveryListFilter filter;
};

} // namespace tarvix
