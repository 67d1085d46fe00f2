#include "ReturnProcedures.h"

#include "AllProcedures.h"
#include "ProcedureRegistry.h"
#include "database/DbError.h"
#include "database/TransactionGuard.h"

namespace tarvix::db {

namespace procedures {

QVariant ErrorMessageText(const Database& common, int errorNumber)
{
    TransactionGuard tx(common);
    const QVariant text =
        common.scalar(QStringLiteral("SELECT Mesaj FROM Mesaje_Erori WHERE Cod_Eroare = ?"), {errorNumber});
    tx.commit();
    return text.isValid() ? text : QVariant(QMetaType(QMetaType::QString));
}

QVariant Return_Error(const Database& common, const QString& source, int errorNumber)
{
    Q_UNUSED(source) // the texts are kept per number; the source only names the caller
    try {
        return ErrorMessageText(common, errorNumber);
    } catch (const DbError&) {
        return QVariant(QMetaType(QMetaType::QString));
    }
}

} // namespace procedures

void registerReturnProcedures(ProcedureRegistry& registry)
{
    // Return_Error (source in, error number in, message in/out).
    registry.add(QStringLiteral("Return_Error"), 3, [](const Database& db, QVariantList& params) {
        params[2] = procedures::Return_Error(db, params.at(0).toString(), params.at(1).toInt());
        return ResultSet();
    });
}

} // namespace tarvix::db
