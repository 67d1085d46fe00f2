/*
 * Carries out the entry list's commands on a firm's database. Deletion is done here with its own
 * statements and transaction; validation, the consumption question and the cumulation mode are
 * handed on to other functions, after a choice or a check on the selected entry where one is
 * needed.
 */
#include "EntryListCommands.h"

#include "DutyProcedures.h"
#include "SelectedEntry.h"

#include "database/ResultSet.h"
#include "database/TransactionGuard.h"

#include <optional>

namespace tarvix::entries {

EntryChange deleteEntry(const db::Database& firm, const db::EntryKey& key)
{
    const db::SqlCondition where = key.condition();
    db::TransactionGuard transaction(firm);
    // The flag is read inside the transaction that deletes, under the same key condition. A Null
    // Validat counts as not validated.
    const db::ResultSet rows =
        firm.query(QStringLiteral("SELECT COALESCE(Validat, 0) FROM Magazie_Antet") + where.where(), where.params);
    if (rows.rowCount() == 0)
        return EntryChange::Missing;
    if (rows.value(0, 0).toInt() != 0)
        return EntryChange::Validated;
    firm.exec(QStringLiteral("DELETE FROM Magazie_Antet") + where.where(), where.params);
    // Reached only when the delete has not thrown; the early returns above leave without
    // committing.
    transaction.commit();
    return EntryChange::Done;
}

void validateEntry(const db::Database& firm, const SelectedEntry& entry)
{
    if (entry.isImport())
        validateGroup(firm, entry.group());
    else
        validateDocument(firm, entry.key);
}

bool declarationConsumed(const db::Database& firm, const SelectedEntry& entry)
{
    // A number of blanks only counts as none, and an invalid date is enough to skip the query.
    if (entry.DV_Numar.trimmed().isEmpty() || !entry.DV_Data.isValid())
        return false;
    return declarationGoodsConsumed(firm, entry.DV_Numar, entry.DV_Data, entry.Cod_Vama);
}

QString consumedDeclarationRefusal()
{
    return QStringLiteral("Din acesta intrare s-a consumat,nu se poate modifica Numarul D.V.\r\n"
                          "Pentru a modifica Numarul D.V. , modificati Numarul D.V. pentru fiecare "
                          "document in parte folosind butonul MODIFICARE");
}

void setCumulationMode(const db::Database& firm, const db::DvGroupKey& group, bool perDocument)
{
    setGroupCumulationMode(firm, group, perDocument);
}

} // namespace tarvix::entries
