#include "DischargeWrites.h"

#include "DeclarationBalances.h"
#include "database/DbError.h"
#include "database/EngineDialect.h"
#include "database/TransactionGuard.h"
#include "entries/logic/DutyProcedures.h"
#include "entries/logic/EntryListCommands.h"

namespace tarvix::discharge {

using db::DbError;

namespace {

void requireNumberAndDate(const QString& procedure, const QString& number, const QDate& date)
{
    if (number.trimmed().isEmpty() || !date.isValid())
        throw DbError(QStringLiteral("%1: lipseste numarul sau data.").arg(procedure));
}

// A registration number that would change no document is refused, never reported as written.
QString nothingWritten(const QString& document)
{
    return QStringLiteral("Numarul de inregistrare nu a fost scris: nicio %1 nu mai are numarul, data si vama "
                          "declaratiei (lista nu mai este la zi; reincarcati lista).")
        .arg(document);
}

// The stock lines of the entries that `headers` (over Magazie_Antet "a") selects, locked until the
// transaction ends, so that what is read of them holds until the write: a closing that takes from
// them, or gives back what it took, waits (or is waited for).
void lockStockLines(const db::Database& firm, const db::SqlCondition& headers, const QString& number,
                    const QDate& date)
{
    const db::SqlCondition lines{
        QStringLiteral("EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = c.Document_Numar "
                       "AND a.Document_Data = c.Document_Data AND a.Cod_Magazie = c.Cod_Magazie "
                       "AND a.Cod_Intrare = c.Cod_Intrare AND ")
            + headers.sql + QLatin1Char(')'),
        headers.params};
    firm.engineDialect().lockRowsUntilTransactionEnds(
        firm, QStringLiteral("Magazie_Continut c"), lines,
        QStringLiteral("stocul declaratiei %1 din %2").arg(number, date.toString(QStringLiteral("dd.MM.yyyy"))));
}

// The declaration's stock lines, so that the balance read of them holds until the registration
// is written.
void lockDeclarationStock(const db::Database& firm, const db::DeclarationKey& dvot)
{
    lockStockLines(firm, dvot.condition(QStringLiteral("a")), dvot.DV_Numar, dvot.DV_Data);
}

// Rule: a declaration from which goods were consumed keeps its number ("Nr Decl. Vam." refuses
// to open the dialog for it). The refusal is made again inside the numbering, with the group's
// stock lines locked, so that a closing that took from the group after the dialog opened, or
// takes from it meanwhile, is not overlooked. A group without a number yet has nothing to keep.
void refuseConsumedDeclaration(const db::Database& firm, const db::DvGroupKey& group)
{
    const QString present = group.DV_Numar ? group.DV_Numar->trimmed() : QString();
    if (present.isEmpty() || !group.DV_Data.isValid())
        return;
    lockStockLines(firm, group.condition(firm.dialect(), QStringLiteral("a")), present, group.DV_Data);
    if (entries::declarationGoodsConsumed(firm, present, group.DV_Data, group.Cod_Vama))
        throw DbError(entries::consumedDeclarationRefusal());
}

} // namespace

int extendTerm(const db::Database& firm, const db::DeclarationKey& dvot, const QDate& newTerm)
{
    if (!newTerm.isValid())
        throw DbError(QStringLiteral("Termen Nou : data nu este valida"));
    const db::SqlCondition key = dvot.condition();
    QVariantList params = {newTerm};
    params += key.params;
    db::TransactionGuard transaction(firm);
    const int changed = firm.execAffected(QStringLiteral("UPDATE Magazie_Antet SET Termen = ?") + key.where(), params);
    transaction.commit();
    return changed;
}

QList<entries::DeclarationDifference> numberEntryGroup(const db::Database& firm, const db::DvGroupKey& group,
                                                       const QVariantList& current, const QString& number,
                                                       const QDate& date)
{
    requireNumberAndDate(QStringLiteral("IMP_Setare_DvNumar"), number, date);
    db::TransactionGuard transaction(firm);
    refuseConsumedDeclaration(firm, group);
    entries::lockDeclarationNumber(firm, number, date);
    const QList<entries::DeclarationDifference> differences =
        entries::verifyDeclarationNumber(firm, number, date, current);
    if (!differences.isEmpty())
        return differences;
    entries::setDeclarationNumber(firm, group, number, date);
    transaction.commit();
    return {};
}

void setDeliveryDeclarationNumber(const db::Database& firm, const db::DeliveryKey& delivery, const QString& number,
                                  const QDate& date)
{
    const QString procedure = QStringLiteral("Iesiri_Setare_DVNumar");
    requireNumberAndDate(procedure, number, date);
    const db::SqlCondition key = delivery.condition();
    QVariantList params = {number, date};
    params += key.params;
    db::TransactionGuard transaction(firm);
    if (firm.execAffected(QStringLiteral("UPDATE Iesiri_Antet SET DV_Numar = ?, DV_Data = ?") + key.where(), params)
        == 0)
        throw DbError(QStringLiteral("%1: livrarea nu exista.").arg(procedure));
    transaction.commit();
}

void setDvotRegistration(const db::Database& firm, const db::DeclarationKey& dvot, const QString& number,
                         const QDate& date)
{
    requireNumberAndDate(QStringLiteral("DVOT_Setare_Nr_Inreg_BV"), number, date);
    db::TransactionGuard transaction(firm);
    lockDeclarationStock(firm, dvot);
    const QList<DeclarationBalance> balance = declarationBalances(firm, {}, dvot);
    if (balance.isEmpty() || !balance.first().discharged())
        throw DbError(QStringLiteral("Acest DVOT nu este Lichidat"));
    const db::SqlCondition key = dvot.condition();
    QVariantList params = {number, date};
    params += key.params;
    if (firm.execAffected(QStringLiteral("UPDATE Magazie_Antet SET Numar_Inreg_BV = ?, Data_Inreg_BV = ?") + key.where(),
                          params)
        == 0)
        throw DbError(nothingWritten(QStringLiteral("intrare")));
    transaction.commit();
}

void setDveRegistration(const db::Database& firm, const db::DeclarationKey& dve, const QString& number,
                        const QDate& date)
{
    requireNumberAndDate(QStringLiteral("DVE_Setare_Nr_Inreg_BV"), number, date);
    const db::SqlCondition key = dve.condition();
    QVariantList params = {number, date};
    params += key.params;
    db::TransactionGuard transaction(firm);
    if (firm.execAffected(QStringLiteral("UPDATE Iesiri_Antet SET Numar_Inreg_BV = ?, Data_Inreg_BV = ?") + key.where(),
                          params)
        == 0)
        throw DbError(nothingWritten(QStringLiteral("livrare")));
    transaction.commit();
}

} // namespace tarvix::discharge
