#pragma once

#include "core/DecimalFwd.h"
#include "database/Database.h"
#include "database/ResultSet.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::reports {

// The data of the two registers printed for a period: the packaging register (main rows
// REP_Ambalaje_IN, sub-report rows REP_Ambalaje_OUT) and the register of goods received from
// another member state of the European Union (REP_UE_Reg_Bunuri_Primite and its _SUB). Each
// procedure takes the start and the end date of the period (both included) as its two
// parameters: dates, or their ISO text; a missing or unreadable date is refused.
void registerRegisterProcedures(db::ProcedureRegistry& registry);

// Rule: packaging is goods whose customs code lies under a heading of the combined
// nomenclature for articles of conveyance or packing of goods; the heading gives the material:
// 3923 plastic, 4415 wood, 4819 paper and board, 6305 textile sacks, 7010 glass, 7310 iron or
// steel, 7612 aluminium. Nullopt for any other code.
std::optional<QString> packagingMaterial(const QString& customsCode);
// The four-digit headings of packagingMaterial, in their order.
QStringList packagingHeadings();

// Rule: goods are received from another member state when the supplier's country code is one
// of the member states of the European Union other than Romania (Greece as GR or EL), compared
// without regard to case and surrounding blanks.
bool isOtherMemberState(const QString& countryCode);
// The country codes of isOtherMemberState, upper case.
QStringList otherMemberStates();

// The four register results for a period (the procedures return these).
db::ResultSet packagingReceived(const db::Database& firm, const QDate& start, const QDate& end);
db::ResultSet packagingDelivered(const db::Database& firm, const QDate& start, const QDate& end);
db::ResultSet goodsReceivedEntries(const db::Database& firm, const QDate& start, const QDate& end);
db::ResultSet goodsReceivedLines(const db::Database& firm, const QDate& start, const QDate& end);

} // namespace tarvix::reports
