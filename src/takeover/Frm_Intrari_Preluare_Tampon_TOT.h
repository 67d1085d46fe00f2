#pragma once

#include "PackageTakeOverWindow.h"

#include "takeover/logic/EntryPackageTakeOverRequest.h"

namespace tarvix {

// The take-over of whole packages into import entries, with the models of the request's destination.
class Frm_Intrari_Preluare_Tampon_TOT : public PackageTakeOverWindow {
    Q_OBJECT
public:
    using Request = EntryPackageTakeOverRequest;

    explicit Frm_Intrari_Preluare_Tampon_TOT(QWidget* parent = nullptr);

    void apply(const Request& request) { load(request.destination); }
};

} // namespace tarvix
