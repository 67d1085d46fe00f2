#include "DischargeWrites.h"

#include "DeclarationBalances.h"
#include "database/DbError.h"
#include "database/EngineDialect.h"
#include "database/TransactionGuard.h"

namespace tarvix::discharge {

using db::DbError;

namespace {

void requireNumberAndDate(const QString& procedure, const QString& number, const QDate& date)
{
    if (number.trimmed().isEmpty() || !date.isValid())
        throw DbError(QStringLiteral("%1: lipseste numarul sau data.").arg(procedure));
}

// The stock lines of the declaration's entries, locked until the transaction ends, so that the
// balance read of them holds until the registration is written: a closing that takes from them,
// or gives back what it took, waits for the registration (or is waited for).
void lockDeclarationStock(const db::Database& firm, const db::DeclarationKey& dvot)
{
    const db::SqlCondition key = dvot.condition(QStringLiteral("a"));
    const db::SqlCondition lines{
        QStringLiteral("EXISTS (SELECT 1 FROM Magazie_Antet a WHERE a.Document_Numar = c.Document_Numar "
                       "AND a.Document_Data = c.Document_Data AND a.Cod_Magazie = c.Cod_Magazie "
                       "AND a.Cod_Intrare = c.Cod_Intrare AND ")
            + key.sql + QLatin1Char(')'),
        key.params};
    firm.engineDialect().lockRowsUntilTransactionEnds(
        firm, QStringLiteral("Magazie_Continut c"), lines,
        QStringLiteral("stocul declaratiei %1 din %2")
            .arg(dvot.DV_Numar, dvot.DV_Data.toString(QStringLiteral("dd.MM.yyyy"))));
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
    firm.exec(QStringLiteral("UPDATE Magazie_Antet SET Numar_Inreg_BV = ?, Data_Inreg_BV = ?") + key.where(), params);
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
    firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Numar_Inreg_BV = ?, Data_Inreg_BV = ?") + key.where(), params);
    transaction.commit();
}

} // namespace tarvix::discharge
