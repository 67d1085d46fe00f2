#include "ExpiryLists.h"

#include "DeclarationBalances.h"
#include "DischargeValues.h"
#include "database/DbValue.h"

#include <algorithm>

namespace tarvix::discharge {

using db::DbValue;

db::ResultSet expiringDeclarations(const db::Database& firm, const QDate& today)
{
    const QDate limit = today.addDays(kExpiryWarningDays);
    QList<DeclarationBalance> open;
    for (const DeclarationBalance& b : declarationBalances(firm, {}))
        if (!b.discharged() && b.term.isValid() && b.term <= limit)
            open << b;
    std::stable_sort(open.begin(), open.end(),
                     [](const DeclarationBalance& a, const DeclarationBalance& b) { return a.term < b.term; });
    db::ResultSet rows({QStringLiteral("DV_Numar"), QStringLiteral("DV_Data"), QStringLiteral("Cod_Vama"),
                        QStringLiteral("Op"), QStringLiteral("Regim"), QStringLiteral("Termen"),
                        QStringLiteral("Se_Restituie_La_Lichidare"), QStringLiteral("Expirat"),
                        QStringLiteral("ZileRamase"), QStringLiteral("LICHIDAT")});
    for (const DeclarationBalance& b : open)
        rows.appendRow({b.key.DV_Numar, dateValue(b.key.DV_Data), b.key.Cod_Vama, b.operation, b.regime,
                        dateValue(b.term), int(b.refundOnDischarge), int(termPassed(b.term, today)),
                        *daysToTerm(b.term, today), dischargeMark(b.remainingQuantity)});
    return rows;
}

db::ResultSet expiringLetters(const db::Database& common, const QString& fiscalCode, const QDate& today)
{
    const db::ResultSet found = common.query(
        QStringLiteral("SELECT SG_Numar, Cod_Fiscal, SG_Data_Inceput, SG_Data_Sfirsit, SG_Suma, SG_Banca FROM SG "
                       "WHERE (Cod_Fiscal = ? OR SG_Comisionar <> 0) AND SG_Anulata = 0 AND SG_Data_Sfirsit >= ? "
                       "AND SG_Data_Sfirsit <= ? ORDER BY SG_Data_Sfirsit, SG_Numar"),
        {fiscalCode, today, today.addDays(kExpiryWarningDays)});
    db::ResultSet rows({QStringLiteral("SG_Numar"), QStringLiteral("Cod_Fiscal"), QStringLiteral("SG_Data_Inceput"),
                        QStringLiteral("SG_Data_Sfirsit"), QStringLiteral("SG_Suma"), QStringLiteral("SG_Banca"),
                        QStringLiteral("ZileRamase")});
    for (int i = 0; i < found.rowCount(); ++i) {
        const QDate end = DbValue::toDate(found.value(i, 3));
        rows.appendRow({found.value(i, 0), found.value(i, 1), dateValue(DbValue::toDate(found.value(i, 2))),
                        dateValue(end), exactSum(found.value(i, 4), 4).toVariant(), found.value(i, 5),
                        int(today.daysTo(end))});
    }
    return rows;
}

db::ResultSet expiringAuthorisations(const db::Database& common, const QDate& today)
{
    const db::ResultSet found = common.query(
        QStringLiteral("SELECT Aut_Numar, Aut_Data, ExpiraLa, Emitent, Aut_Tip FROM Autorizatii "
                       "WHERE ExpiraLa >= ? AND ExpiraLa <= ? ORDER BY ExpiraLa, Aut_Numar"),
        {today, today.addDays(kExpiryWarningDays)});
    db::ResultSet rows({QStringLiteral("Aut_Numar"), QStringLiteral("Aut_Data"), QStringLiteral("ExpiraLa"),
                        QStringLiteral("Emitent"), QStringLiteral("Aut_Tip"), QStringLiteral("ZileRamase")});
    for (int i = 0; i < found.rowCount(); ++i) {
        const QDate end = DbValue::toDate(found.value(i, 2));
        rows.appendRow({found.value(i, 0), dateValue(DbValue::toDate(found.value(i, 1))), dateValue(end),
                        found.value(i, 3), found.value(i, 4), int(today.daysTo(end))});
    }
    return rows;
}

} // namespace tarvix::discharge
