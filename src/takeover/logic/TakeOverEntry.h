#pragma once

#include "takeover/logic/ImportModel.h"
#include "takeover/logic/TakeOverOutcome.h"

#include "core/Decimal.h"
#include "database/Database.h"
#include "database/RecordSet.h"

#include <QString>

#include <optional>

namespace tarvix::takeover {

// The header of the entry being taken over, as the take-over window's controls hold it: texts
// as typed (dates in the user's notation), check boxes as flags, the exchange rate as a number.
// The suspensive flag is no box of its own: the entry takes it from its kind (FelImport).
struct EntryTakeOverHeader {
    QString DocumentNumar, DocumentData, CodMagazie, CodIntrare, Provenienta, CodFurnizor;
    bool Proprietate = false;
    QString Moneda;
    std::optional<Decimal> CursSchimb;
    bool LivrareGratuita = false, CostSuplimentar = false, RestituireTotala = false;
    QString CodVama, FelImport, DvNumar, DvData, FelOp, Regim, Termen, AutorizatieNr, AutorizatieData, SgNumar, SgData,
        Eur1Nr, DocTransport, AutoNr, IncotermsCod, IncotermsLoc, CfGarant;
};

// The window's defaults for lines and new articles (the DEF_ group).
struct EntryTakeOverDefaults {
    QString CodVamal, UM;
    bool Scutire = true;
    QString Preferinte, TaraOrigine;
    QString Asy = QStringLiteral("000");
    // The exemption code of the settings, as the entry editor settles exempted lines with it.
    QString exemptionCode;
};

// Takes the buffer over into one new import entry: the model is checked first, then the
// header, the new articles and one line per buffer row are written in one transaction. A line
// is filled from the model's columns, then from a known article, then from the defaults; its
// customs code is completed to eleven characters, it goes through the entry editor's line
// rules and takes its four rates from the tariff (Return_Tarif_Taxe) at the document's date
// under its preference. Refusals come back in the outcome; DbError when the database cannot be
// read at all (nothing is then written).
TakeOverOutcome takeOverEntry(const db::Database& firm, const EntryTakeOverHeader& header,
                              const EntryTakeOverDefaults& defaults, const ImportModel& model,
                              const db::RecordSet& buffer, const TakeOverProgress& progress = {});

} // namespace tarvix::takeover
