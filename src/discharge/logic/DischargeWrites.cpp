#include "DischargeWrites.h"

#include "DeclarationBalances.h"
#include "database/DbError.h"
#include "database/TransactionGuard.h"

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
