#include "LoginCreation.h"

#include "AdminText.h"
#include "LoginRights.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/SchemaOwner.h"

namespace tarvix::admin {

db::ResultSet LoginCreation::firmList(const db::Database& adminCommon)
{
    return db::SchemaOwner(adminCommon).query(QStringLiteral("SELECT Nume_Firma, DataBaseName FROM Firme"));
}

LoginCreationResult LoginCreation::run(const db::Server& server, const db::Database& adminCommon,
                                       const db::ResultSet& firms, const QString& login, const QString& password,
                                       bool fullRights)
{
    LoginCreationResult result;
    result.created = LoginRights::createLogin(server, adminCommon, login, password);

    QList<DatabaseGrantFailure>& failures = result.failures;
    auto grant = [&](const QString& databaseName, const QString& firmName) {
        if (databaseName.trimmed().isEmpty()) {
            failures.append({databaseName, firmName, QStringLiteral("firma nu are numele bazei de date")});
            return;
        }
        try {
            LoginRights::grantDatabase(adminCommon, databaseName, login, fullRights);
        } catch (const db::DbError& e) {
            failures.append({databaseName, firmName, e.message()});
        }
    };
    grant(adminCommon.databaseName(), QString());
    for (int i = 0; i < firms.rowCount(); ++i) {
        const QVariant name = firms.value(i, QStringLiteral("DataBaseName"));
        const QVariant firm = firms.value(i, QStringLiteral("Nume_Firma"));
        grant(db::DbValue::isNull(name) ? QString() : name.toString(), db::DbValue::isNull(firm) ? QString() : firm.toString());
    }
    return result;
}

QString LoginCreation::report(const LoginCreationResult& result)
{
    if (result.failures.isEmpty())
        return result.created ? QStringLiteral("Utilizatorul a fost creat")
                              : QStringLiteral("Utilizatorul exista deja: drepturile lui au fost completate.");
    QString text = result.created ? QStringLiteral("Utilizatorul a fost creat, dar nu are acces la bazele de date :")
                                  : QStringLiteral("Utilizatorul exista deja, dar nu are acces la bazele de date :");
    for (const DatabaseGrantFailure& f : result.failures) {
        text += AdminText::crlf() + QStringLiteral("- ")
                + (f.databaseName.isEmpty() ? QStringLiteral("(fara nume)") : f.databaseName);
        if (!f.firmName.isEmpty())
            text += QStringLiteral(" (") + f.firmName + QStringLiteral(")");
        text += QStringLiteral(" : ") + f.reason;
    }
    text += AdminText::crlf()
            + QStringLiteral("Dupa inlaturarea cauzei, creati din nou utilizatorul cu acelasi nume si aceeasi parola: "
                             "drepturile se completeaza.");
    return text;
}

} // namespace tarvix::admin
