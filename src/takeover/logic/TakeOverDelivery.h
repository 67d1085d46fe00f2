#pragma once

#include "takeover/logic/TakeOverEntry.h"

namespace tarvix::takeover {

// The header of the delivery being taken over, as the delivery take-over window's controls
// hold it: texts as typed (dates in the user's notation), check boxes as flags.
struct DeliveryTakeOverHeader {
    QString DocumentNumar, DocumentData, CodMagazie, CodIntrare;
    bool OpVamala = false;
    QString CodDestinatar, Moneda;
    std::optional<Decimal> CursSchimb;
    bool ObtinerePf = false, TransfAltRegim = false, ObtinereDeseuri = false, OperatiuneCuIncasare = false,
         ConsumMarfuriInterne = false, ConsumaOpSuspensiva = false;
    QString CodVama, FelImport, DvNumar, DvData, FelOp, Regim, Termen, AutorizatieNr, AutorizatieData, SgNumar, SgData,
        CfGarant, CodMagazieDestinatie, CodIntrareDestinatie;
};

// The window's defaults for lines and new articles (the DEF_ group).
struct DeliveryTakeOverDefaults {
    QString UM, CodVamal, TaraOrigine;
};

// Takes the buffer over into one new delivery, as takeOverEntry does for an entry: the model
// checked first, then the header, the new articles (group "PF" when the finished-product box is
// ticked, else "MA") and one line per buffer row in one transaction. A line is filled from the
// model's columns, then from a known article (its codes and names, "XXX" for a missing second
// name, and the labour price, Return_Manopera, when the file gives no price), then from the
// defaults; its customs code is completed to eleven characters and its quantity and value
// follow the delivery line rules.
TakeOverOutcome takeOverDelivery(const db::Database& firm, const DeliveryTakeOverHeader& header,
                                 const DeliveryTakeOverDefaults& defaults, const ImportModel& model,
                                 const db::RecordSet& buffer, const TakeOverProgress& progress = {});

} // namespace tarvix::takeover
