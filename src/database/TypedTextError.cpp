/*
 * Searches texts for a NUL character and throws at the first one found, either in one searched
 * text or in a list of values to bind.
 */
#include "TypedTextError.h"

namespace tarvix::db {

void TypedTextError::check(const QString& text)
{
    if (text.contains(QChar(0)))
        throw TypedTextError(QStringLiteral("Textul cautat contine un caracter nepermis (NUL). Stergeti-l si incercati din nou."));
}

void TypedTextError::checkValues(const QVariantList& values)
{
    for (const QVariant& value : values) {
        // Only strings are tested: a QByteArray may hold zero bytes.
        if (value.typeId() == QMetaType::QString && value.toString().contains(QChar(0)))
            throw TypedTextError(QStringLiteral("Un text contine un caracter nepermis (NUL), pe care baza de date nu il "
                                                "poate pastra. Stergeti-l si incercati din nou."));
    }
}

} // namespace tarvix::db
