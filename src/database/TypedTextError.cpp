#include "TypedTextError.h"

namespace tarvix::db {

void TypedTextError::check(const QString& text)
{
    if (text.contains(QChar(0)))
        throw TypedTextError(QStringLiteral("Textul cautat contine un caracter nepermis (NUL). Stergeti-l si incercati din nou."));
}

} // namespace tarvix::db
