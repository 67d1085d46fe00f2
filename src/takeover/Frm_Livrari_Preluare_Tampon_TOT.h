#pragma once

#include "PackageTakeOverWindow.h"

#include "takeover/logic/DeliveryPackageTakeOverRequest.h"

namespace tarvix {

// The take-over of whole packages into deliveries, with the models of the request's destination.
class Frm_Livrari_Preluare_Tampon_TOT : public PackageTakeOverWindow {
    Q_OBJECT
public:
    using Request = DeliveryPackageTakeOverRequest;

    explicit Frm_Livrari_Preluare_Tampon_TOT(QWidget* parent = nullptr);

    void apply(const Request& request) { load(request.destination); }
};

} // namespace tarvix
