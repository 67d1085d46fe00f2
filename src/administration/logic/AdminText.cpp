#include "AdminText.h"

#include "database/DbError.h"

namespace tarvix::admin {

QString AdminText::error(const QString& prefix, const db::DbError& e)
{
    return error(prefix, e.nativeCode(), e.message());
}

QString AdminText::error(const QString& prefix, const QString& number, const QString& description)
{
    return prefix + number + crlf() + description;
}

QString AdminText::noLogins()
{
    return QStringLiteral("Serverul incorporat (SQLite) nu are utilizatori si parole proprii: baza de date se deschide "
                          "cu contul utilizatorului din sistemul de operare." "\r\n"
                          "Utilizatorii cu drepturi si parolele lor se creeaza doar pe un server PostgreSQL.");
}

QString AdminText::readOnlyRefused()
{
    return QStringLiteral("Utilizatorul conectat are doar drept de citire: operatiunea modifica date si nu este permisa.");
}

QString AdminText::noFirmOpen()
{
    return QStringLiteral("Nu este deschisa nicio firma: alegeti firma din meniul \"Meniu\".");
}

QString AdminText::invalidLoginName(const QString& name)
{
    return QStringLiteral("Numele utilizatorului \"%1\" nu este valid: folositi doar litere, cifre si \"_\", "
                          "fara cifra la inceput (cel mult 63 de caractere).").arg(name);
}

} // namespace tarvix::admin
