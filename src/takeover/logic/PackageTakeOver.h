#pragma once

#include "takeover/logic/ImportModel.h"
#include "takeover/logic/TakeOverOutcome.h"

#include "core/CodePage.h"
#include "core/Decimal.h"
#include "database/Database.h"
#include "database/DocumentKeys.h"
#include "database/ResultSet.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The take-over of a package: a file of many documents, read as header rows (one per document)
// and position rows (ReadPackageHeaderRows / ReadPackagePositionRows), written as new deliveries
// or new import entries. Each document is written in its own transaction (its header, its new
// articles and its lines): a document whose header exists already, whose key two header rows
// share, or any of whose rows fails is rolled back whole and logged, and the others go on.
namespace tarvix::takeover {

// The values both package windows' frame "Valori Implicite " holds, as its controls hold them
// (texts as typed, dates in the user's notation, check boxes as flags).
struct PackageFrameOptions {
    // The chosen model, kept with the window's values; the run itself reads the rows' field
    // names, which the model's destination columns gave them.
    ImportModel model;

    // Header, when the file leaves the column empty.
    QString CodMagazie = QStringLiteral("PROPR"); // GEN_Combo_CodMagazie
    QString CodIntrare = QStringLiteral("MA");    // GEN_Combo_CodIntrare
    QString Moneda = QStringLiteral("EUR");       // GEN_Combo_Moneda
    std::optional<Decimal> CursSchimb = Decimal(3); // GEN_TXT_Curs
    QString FelImport, FelOp, Regim;              // OP_Combo_Fel_Intrare, OP_TXT_FelOP, OP_TXT_Regim
    QString DvData; // OP_TXT_DVData (the window loads today's date; "Data receptiei" for entries)
    // Header, always (an empty box writes the empty text).
    QString DocTransport; // TXT_DocTransport

    // Lines and new articles.
    QString DefCodVamal = QStringLiteral("00000000000"); // DEF_CodVamal
    QString DefUM = QStringLiteral("BUC");               // DEF_UM
    QString DefPreferinte = QStringLiteral("100");       // DEF_Combo_Preferinte
    QString DefTaraOrigine = QStringLiteral("IT");       // DEF_Combo_TaraOrigine
};

// The delivery package window's values: the frame's, those of deliveries only, and its options.
struct DeliveryPackageOptions : PackageFrameOptions {
    // Header, when the file leaves the column empty.
    QString Destinatar;                // GEN_Combo_Destinatar
    bool ObtinerePf = false;           // GEN_Check_PF
    bool ObtinereDeseuri = false;      // GEN_Check_Deseuri
    bool OperatiuneCuIncasare = false; // GEN_Check_Incasare
    // Header, always (an empty box writes the empty text).
    QString AutoNr, Delegat, Buletin; // TXT_AutoNr, TXT_Delegat, TXT_Buletin

    // Read by the automatic operation of the deliveries taken over, not by the take-over.
    bool ConsumDeblocari = false; // OP_Check_Consum_Deblocari
    bool ConsumRO = false;        // OP_Check_Consum_RO
    bool FiltruFurnizor = false;  // Check_Filtru_Furnizor
    bool OperareAutomata = false; // Check_Operare

    // Where the list of the deliveries taken over goes (<data>/System/LIV_Preluate.txt) and in
    // which code page (the setting CodPagina); no file when the path is empty.
    QString listFile;
    CodePage codePage = CodePage::windows1250();
};

// The entry package window's values: the frame's and the supplier.
struct EntryPackageOptions : PackageFrameOptions {
    QString Furnizor; // GEN_Combo_Destinatar ("Furnizor"), when the file leaves the column empty
};

// A document (header row) that was not written, or a position that belongs to none.
struct PackageFailure {
    int row = 0;      // the header row (documents) or position row (positions), from 1
    QString document; // "<number> din : <date>" as the file gives them
    QString reason;
};

// What a run did. Nothing counts as written unless its document was committed.
struct PackageTakeOverCounts {
    int documentsWritten = 0;
    int documentsFailed = 0; // refused or rolled back
    int linesWritten = 0;
    int linesFailed = 0; // the positions of the failed documents and those without a document
    int newArticles = 0; // created by the committed documents
    QVector<PackageFailure> failedDocuments;
    QVector<PackageFailure> failedPositions; // positions whose key matches no header row
    QStringList log;                         // the lines of Txt_Log
    // A run refused before anything was written (a column the file may not set, a default that
    // is not a date); the counts are then 0.
    QString refusal;
};

struct DeliveryPackageResult : PackageTakeOverCounts {
    QVector<db::DeliveryKey> deliveries; // committed, in the order of the header rows
    QString listFileError;               // the list file could not be written (the deliveries stay)
};

struct EntryPackageResult : PackageTakeOverCounts {
    QVector<db::EntryKey> entries; // committed, in the order of the header rows
};

// The run's progress line (Lbl_Msg): "ANTET . . . . . <n> % " after each header,
// "CONTINUT . . . . . <n> % " after each line. A window may let its events run in the callback.
using PackageProgress = TakeOverProgress;

// The final message: "PRELUARE TERMINATA" and, under it, the counts written and failed.
QString packageDoneText(const PackageTakeOverCounts& counts);

// Takes a package over into new deliveries (Iesiri_Antet, Iesiri_Continut, new MA_PF rows) and
// writes the list of the deliveries committed. Throws DbError when the database cannot be read or
// the connection fails; the document under way is then rolled back, those before it stay.
DeliveryPackageResult takeOverDeliveryPackage(const db::Database& firm, const db::ResultSet& headerRows,
                                              const db::ResultSet& positionRows,
                                              const DeliveryPackageOptions& options,
                                              const PackageProgress& progress = {});

// Takes a package over into new import entries (Magazie_Antet, Magazie_Continut, new MA_PF rows),
// numbering Document_Pozitia across the package. Each entry is suspensive as its kind is
// (entries::suspensiveFlagOfKind), whatever the file gives for the flag.
EntryPackageResult takeOverEntryPackage(const db::Database& firm, const db::ResultSet& headerRows,
                                        const db::ResultSet& positionRows, const EntryPackageOptions& options,
                                        const PackageProgress& progress = {});

} // namespace tarvix::takeover
