#pragma once

#include <QStringList>

namespace tarvix::entries {

// The header fields of an import entry as the editor reads and writes them, in this order.
namespace EntryHeader {
enum Column : int {
    DocumentNumar,
    DocumentData,
    CodMagazie,
    CodIntrare,
    Provenienta,
    CodVama,
    CodFurnizor,
    Proprietate,
    FelImport,
    DvNumar,
    DvData,
    FelOp,
    Regim,
    Termen,
    AutorizatieNr,
    AutorizatieData,
    SgNumar,
    SgData,
    Moneda,
    CursSchimb,
    Eur1Nr,
    DocTransport,
    AutoNr,
    Observatii,
    Validat,
    LivrareGratuita,
    CostSuplimentar,
    OpSuspensiva,
    IncotermsCod,
    IncotermsLoc,
    CfGarant,
    RestituireTotala,
    Count
};
QStringList fields();
} // namespace EntryHeader

// The fields of an entry line, in the order of the editor's lines grid, which addresses them
// by position.
namespace EntryLine {
enum Column : int {
    DocumentNumar,
    DocumentData,
    CodMagazie,
    CodIntrare,
    DocumentPozitia,
    ArtDv,
    Preferinte,
    TaraOrigine,
    CodMaPf,
    CodVamal,
    Denumire,
    UmSupl,
    CantitateSupl,
    ValoareValuta,
    Colete,
    Brut,
    Net,
    Scutire,
    ScutireNumar,
    ScutireData,
    CantitateRamasa,
    ProcTaxe,
    ProcComision,
    ProcTva,
    ProcAltele,
    ValoareAccize,
    Raport,
    Cantitate,
    Um,
    AsyAditional,
    NetUnitar,
    PretUnitarValuta,
    DenumireEn,
    Count
};
QStringList fields();
} // namespace EntryLine

// The four fields that relate a line to its header.
QStringList entryKeyFields();

} // namespace tarvix::entries
