#pragma once

#include "database/Database.h"
#include "database/ResultSet.h"

#include <QString>

namespace tarvix::declarations {

// The parcel for the customs office: the local SQLite file System/ColetRovev/ptvama.sqlite of
// the data folder, holding the import declarations (DVOT) and the closing operations (DVE) of one
// firm, each with its lines. Tables and columns keep the names the office's program reads,
// blanks included: "Colet Client", "Colet Importuri Antet", "Colet Importuri Continut",
// "Colet Exporturi Antet", "Colet Exporturi Continut", "Colet produse comp". A header is keyed by
// its number (first 6 characters) and date; its lines (and a closing operation's compensating
// products) go with it when it is deleted.
namespace parcel {
inline const QString kClientTable = QStringLiteral("Colet Client");
inline const QString kImportHeaderTable = QStringLiteral("Colet Importuri Antet");
inline const QString kImportLinesTable = QStringLiteral("Colet Importuri Continut");
inline const QString kExportHeaderTable = QStringLiteral("Colet Exporturi Antet");
inline const QString kExportLinesTable = QStringLiteral("Colet Exporturi Continut");
inline const QString kProductsTable = QStringLiteral("Colet produse comp");
inline const QString kFileName = QStringLiteral("ptvama.sqlite");
} // namespace parcel

// <data>/System/ColetRovev and the parcel file in it.
QString parcelFolder();
QString parcelPath();

// Opens the parcel file; a missing file is created with its six tables (the stand-in for the file
// the installation ships). Throws DbError when it cannot be opened.
db::Database openParcel(const QString& path = parcelPath());

// The parcel's firm: claims the file for the firm with `fiscalCode` unless "Colet Client" names it
// already (exact text comparison; an empty table or a blank code names nobody). Claiming deletes
// every declaration of both kinds with its lines and products and the client row, then writes the
// firm (its name cut to 30 characters), in one transaction. True when the file was claimed.
bool claimParcel(const db::Database& parcel, const QString& fiscalCode, const QString& firmName);

// The declarations of one kind the parcel holds, as its window lists them: "Nr DVI", "Data DVI",
// "Regim" of the import headers, or "Nr DVE", "Data DVE", "Regim" of the closing operations; the
// date as a date.
db::ResultSet parcelDeclarations(const db::Database& parcel, bool imports);

} // namespace tarvix::declarations
