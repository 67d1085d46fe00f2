#pragma once

#include "core/Decimal.h"
#include "database/Database.h"
#include "database/DocumentKeys.h"

#include <QString>
#include <optional>

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::discharge {

// What the request windows read of the firm's declarations, each a typed function; the
// procedures that wrap them (registerRequestProcedures) are for callers that get a name from data.

// DVOT_Return_Lista_DVE: the closing operations whose closings consumed goods of the DVOT's
// entries, one line each (CR LF between lines): a numbered closing declaration as
// "DVE <number> / <dd.mm.yyyy>", once per declaration, by date then number; then a closed
// delivery not numbered yet as "Iesire <document> / <dd.mm.yyyy> (fara DVE)". Empty when
// nothing was consumed.
QString closingsOfDvot(const db::Database& firm, const db::DeclarationKey& dvot);
// DVE_Return_Lista_DVOT: the import declarations the DVE's deliveries consumed from, one line
// each: "DVOT <number> / <dd.mm.yyyy>", then entries not numbered yet as
// "Intrare <document> / <dd.mm.yyyy> (fara DVOT)".
QString dvotsOfDve(const db::Database& firm, const db::DeclarationKey& dve);

// What the view Intrari_Suma_Lei holds of a DVOT: its customs value in lei (the sum of its
// lines' Valoare_Lei, worked as Decimal on both engines) and its processing authorisation;
// nullopt when the declaration has no line.
struct JustificationSource {
    std::optional<Decimal> totalLei; // nullopt when Null
    QString authorisation;           // empty when Null
};
std::optional<JustificationSource> justificationSource(const db::Database& firm, const db::DeclarationKey& dvot);
// Rule: the customs value in lei of a DVOT as the statement shows it: the view's Total_LEI (the
// sum of its lines' Valoare_Lei) to 2 decimals, halves away from zero; "0" when Null.
QString customsValueText(const std::optional<Decimal>& totalLei);

// "BIROUL VAMAL " and the customs office's name from Vami (common database); nullopt when the
// office is not listed.
std::optional<QString> customsOfficeAddressee(const db::Database& common, const QString& officeCode);

// IMP_Retur_AdmTM_Noua: the goods of a declaration group (the key without its number), one row
// per entry line in document and position order: Cod_Vamal (cut to its first 8 characters on
// every row), Denumire, Cantitate, UM, Valoare_Valuta, then regim, Termen, DV_Data of its entry.
db::ResultSet admissionGoods(const db::Database& firm, const db::DvGroupKey& group);
// Rule: the tariff heading the temporary admission prints: the first 8 characters of the code.
QString admissionTariffCode(const QString& code);

void registerRequestProcedures(db::ProcedureRegistry& registry);

} // namespace tarvix::discharge
