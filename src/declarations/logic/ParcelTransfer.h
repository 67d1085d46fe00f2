#pragma once

#include "core/Decimal.h"
#include "database/Database.h"
#include "database/DocumentKeys.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace tarvix::declarations {

// What a transfer into the parcel needs of the session.
struct ParcelSession {
    QString fiscalCode;    // the current firm's, when the guarantor is not given
    QString login;         // "Alte comentarii" without an EUR.1 number
    bool detailed = false; // the detailed procedures (setting ColetRovevLung)
    QDate today;
};

// How a transfer ended, and the one message it shows (title "MESAJ", or "EROARE" when it failed).
struct ParcelTransferOutcome {
    enum class Kind {
        Transferred,       // "Pozitii transferate : " and the line count
        NothingToTransfer, // "Nimic de transferat"
        AlreadyInParcel,   // "Exista deja in colet : <number> din: <date>"
        Failed,            // "EROARE : <error number> - <description>"; nothing changed
    };
    Kind kind = Kind::Failed;
    QString message;
    qint64 lines = 0;
    Decimal guaranteeTotal;
};

// Puts one import declaration (DVOT) into the parcel: the procedure IMP_Colet_Rovev (or
// IMP_Colet_Rovev_Lung) runs first on the firm database; then, in one transaction of the parcel
// file, the parcel's import declarations are removed with their lines when `keepExisting` is
// false, a declaration the parcel holds already (the first 6 characters of the number, the same
// date) is refused, and the header and its lines are written, the header with the guarantee total
// of its lines (parcelGuaranteePart). A procedure without rows transfers nothing (the removal
// asked for still happens). Any failure rolls the parcel back and ends the transfer with one
// "EROARE : " message. `refundOnDischarge` is Se_Restituie_La_Lichidare of the register's row.
ParcelTransferOutcome transferImportToParcel(const db::Database& parcel, const db::Database& firm,
                                             const db::DeclarationKey& declaration, bool keepExisting,
                                             const QVariant& refundOnDischarge, const ParcelSession& session);

// Puts one closing operation (DVE) into the parcel the same way: DVE_Colet_Rovev (or
// DVE_Colet_Rovev_Lung) and DVE_Colet_Rovev_ProdComp run first; then, in one transaction, the
// parcel's closing operations are removed with their lines and products when `keepExisting` is
// false, a duplicate is refused, and the header, its lines and its products are written. The line
// count leaves the products out.
ParcelTransferOutcome transferExportToParcel(const db::Database& parcel, const db::Database& firm,
                                             const db::DeclarationKey& declaration, bool keepExisting,
                                             const ParcelSession& session);

// "EROARE : " with the error's number and its description, as the transfers report a failure.
QString parcelErrorText(const std::exception& e);

} // namespace tarvix::declarations
