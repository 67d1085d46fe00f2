/*
 * Looks up the message for an error number in the common database and joins it with the caller's
 * description, falling back to a fixed text when the connection is unusable or the lookup throws.
 */
#include "SqlErrorText.h"

#include "procedures/ReturnProcedures.h"

namespace tarvix::db {

QString SqlErrorText(const Database& common, int errorNumber, const QString& source, const QString& description)
{
    static const QString crlf = QStringLiteral("\r\n");
    try {
        if (!common.isValid() || !common.isOpen())
            return QStringLiteral("EROARE NEDETERMINABILA");
        const QVariant text = procedures::ErrorMessageText(common, errorNumber);
        // The source appears only when the number has no message; otherwise the number and its
        // message take its place, with the description on the last line.
        if (text.isNull())
            return QStringLiteral("Sursa Eroare:") + source + crlf + QStringLiteral("Descriere Eroare: ") + description;
        return QStringLiteral("Eroare nr: ") + QString::number(errorNumber) + crlf + QStringLiteral("Descriere Eroare: ")
               + text.toString() + crlf + description;
    } catch (...) {
        return QStringLiteral("EROARE NEDETERMINABILA");
    }
}

} // namespace tarvix::db
