#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"
#include "entries/logic/DeclarationNumbering.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvix::discharge {

// The term extension: every entry of the declaration takes the new term, in one transaction.
// Returns the number of entries changed (0: the key matches none). Throws DbError.
int extendTerm(const db::Database& firm, const db::DeclarationKey& dvot, const QDate& newTerm);

// The numbering of an import entry's declaration group, checked and set in one transaction
// (IMP_Verificare_DV_Numar, then IMP_Setare_DvNumar, the check made again inside the write):
// the differences that refuse the number (nothing written), or none when the group was numbered.
// `current` holds the sixteen fields of the entry being numbered (entries::declarationFields()).
QList<entries::DeclarationDifference> numberEntryGroup(const db::Database& firm, const db::DvGroupKey& group,
                                                       const QVariantList& current, const QString& number,
                                                       const QDate& date);

// Iesiri_Setare_DVNumar: the delivery takes the declaration's number and date. Throws DbError
// for a missing number or date, or a delivery that does not exist.
void setDeliveryDeclarationNumber(const db::Database& firm, const db::DeliveryKey& delivery, const QString& number,
                                  const QDate& date);

// DVOT_Setare_Nr_Inreg_BV: the customs office's registration of a suspended declaration's
// discharge, on every entry of it, in one transaction that first checks, on the balance as it is
// inside the transaction, that nothing remains (exactly 0 of the 6-place remaining quantity);
// otherwise "Acest DVOT nu este Lichidat" and nothing is written. Throws DbError.
void setDvotRegistration(const db::Database& firm, const db::DeclarationKey& dvot, const QString& number,
                         const QDate& date);
// DVE_Setare_Nr_Inreg_BV: the same on every delivery of a closing declaration, without a check.
void setDveRegistration(const db::Database& firm, const db::DeclarationKey& dve, const QString& number,
                        const QDate& date);

} // namespace tarvix::discharge
