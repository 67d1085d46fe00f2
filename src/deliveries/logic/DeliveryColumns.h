#pragma once

#include <QStringList>

namespace tarvix::deliveries {

// The header fields of a delivery as the editor reads and writes them, in this order.
namespace DeliveryHeader {
enum Column : int {
    DocumentNumar,
    DocumentData,
    CodMagazieSursa,
    CodIntrareSursa,
    OpVamala,
    ObtinerePf,
    TransfAltRegim,
    ObtinereDeseuri,
    OperatiuneCuIncasare,
    FiltruConsum,
    CodMagazieDestinatie,
    CodIntrareDestinatie,
    CodDestinatar,
    Moneda,
    DvNumar,
    DvData,
    CursSchimb,
    FelImport,
    FelOp,
    Regim,
    AutorizatieNr,
    AutorizatieData,
    SgNumar,
    SgData,
    Termen,
    ConsumMarfuriInterne,
    ConsumaOpSuspensiva,
    CodVama,
    CfGarant,
    AlteComentarii,
    NumarDocTransport,
    AutoNumar,
    NumeDelegat,
    DocumentDelegat,
    Validat,
    Count
};
QStringList fields();
} // namespace DeliveryHeader

// The fields of a delivery line, in the order of the editor's lines grid, which addresses them
// by position.
namespace DeliveryLine {
enum Column : int {
    DocumentNumar,
    DocumentData,
    CodMagazieSursa,
    CodIntrareSursa,
    Pozitia,
    Comanda,
    CodMaPf,
    TaraOrigine,
    Preferinte,
    CodVamal,
    Denumire,
    CantitateSupl,
    UmSupl,
    FiltruConsum,
    Raport,
    Cantitate,
    Um,
    PretUnitar,
    ValoareValuta,
    Denumire1,
    Count
};
QStringList fields();
} // namespace DeliveryLine

// The four key fields of a delivery, as header and lines name them.
QStringList deliveryKeyFields();

} // namespace tarvix::deliveries
