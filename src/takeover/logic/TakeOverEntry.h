#pragma once

#include "takeover/logic/ImportModel.h"

#include "core/Decimal.h"
#include "database/Database.h"
#include "database/RecordSet.h"

#include <QString>

#include <functional>
#include <optional>

namespace tarvix::takeover {

// The header of the entry being taken over, as the take-over window's controls hold it: texts
// as typed (dates in the user's notation), check boxes as flags, the exchange rate as a number.
struct EntryTakeOverHeader {
    QString DocumentNumar, DocumentData, CodMagazie, CodIntrare, Provenienta, CodFurnizor;
    bool Proprietate = false;
    QString Moneda;
    std::optional<Decimal> CursSchimb;
    bool LivrareGratuita = false, CostSuplimentar = false, OpSuspensiva = false, RestituireTotala = false;
    QString CodVama, FelImport, DvNumar, DvData, FelOp, Regim, Termen, AutorizatieNr, AutorizatieData, SgNumar,
        SgData, Eur1Nr, DocTransport, AutoNr, IncotermsCod, IncotermsLoc, CfGarant;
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

// How a take-over ended. `written` only when the header and every buffer row were stored;
// otherwise nothing was (the run is one transaction) and `message` tells why, naming the
// buffer row (from 1) when a row failed.
struct TakeOverOutcome {
    bool written = false;
    bool documentExists = false;
    QString message; // "OK :  <number> din : <date>" or the refusal
    int failedRow = 0;
    int lines = 0;
    int newArticles = 0;
};

// Progress texts for the window's message line.
using TakeOverProgress = std::function<void(const QString&)>;

// Takes the buffer over into one new import entry: the model is checked first, then the
// header, the new articles and one line per buffer row are written in one transaction. A line
// is filled from the model's columns, then from a known article, then from the defaults; its
// customs code is completed to eleven characters, it goes through the entry editor's line
// rules and takes its four rates from the tariff (Return_Tarif_Taxe) at the document's date
// under its preference. Throws nothing for refusals; DbError only for a lost connection at
// rollback.
TakeOverOutcome takeOverEntry(const db::Database& firm, const EntryTakeOverHeader& header,
                              const EntryTakeOverDefaults& defaults, const ImportModel& model,
                              const db::RecordSet& buffer, const TakeOverProgress& progress = {});

// The final and refusal texts of both take-overs.
QString takeOverDoneText(const QString& number, const QString& date);
QString documentExistsText(const QString& number, const QString& date);

} // namespace tarvix::takeover
