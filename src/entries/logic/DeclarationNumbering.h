#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"
#include "database/ResultSet.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace tarvix::entries {

// The sixteen header fields that every import entry of one customs declaration holds alike, in
// the order IMP_Verificare_DV_Numar takes them (its parameters 3 to 18).
const QStringList& declarationFields();

// One field in which the entries that already carry a declaration's number differ from the
// entry being numbered: the field, the value the existing entries hold, the entry's value.
struct DeclarationDifference {
    QString field;
    QVariant existing;
    QVariant current;
    bool operator==(const DeclarationDifference&) const = default;
};

// Rule: the entries of one declaration agree in the sixteen fields. Texts compare without regard
// to case and an empty text equals a missing one; dates compare as dates; flags compare as set
// (non-zero) or not. `existing` holds the entries that carry the number (one row each, the
// sixteen fields in order), `current` the sixteen values of the entry being numbered. One
// difference per field and distinct existing value, in field order.
QList<DeclarationDifference> declarationDifferences(const db::ResultSet& existing, const QVariantList& current);

// The lock kind of declaration numbers.
inline constexpr int kDeclarationNumberLockKind = 16;

// Rule: a group takes a number only after the check of the entries that carry it, and that check
// holds until the number is written: whoever numbers first takes the lock of the number and date
// (folded as the entries' number compares), so that a second workstation giving the same number
// to another group waits, then checks against the entries the first has written. Called inside
// the transaction that checks and writes.
void lockDeclarationNumber(const db::Database& firm, const QString& number, const QDate& date);

// IMP_Verificare_DV_Numar: the differences between the entries saved with this number and date
// and the sixteen values given.
QList<DeclarationDifference> verifyDeclarationNumber(const db::Database& firm, const QString& number, const QDate& date,
                                                     const QVariantList& current);

// IMP_Setare_DvNumar: gives every entry of the group (its present number and date may be
// missing) the new number and date, in one statement. Throws DbError, changing nothing, for a
// missing number or date, a validated entry in the group, or an entry of the group that differs
// from the entries outside it that already carry the new number and date.
void setDeclarationNumber(const db::Database& firm, const db::DvGroupKey& group, const QString& number,
                          const QDate& date);

} // namespace tarvix::entries
