#include "ReadOnlyCodeLists.h"

namespace tarvix {

CodeListRequest ReadOnlyCodeLists::countries()
{
    return CodeListRequest{QStringLiteral("SELECT Tara_COD, Tara_DESC FROM Tari ORDER BY Tara_COD"),
                           QStringLiteral("TARI -"), QStringLiteral("DESCRIERE TARA")};
}

CodeListRequest ReadOnlyCodeLists::agreements()
{
    return CodeListRequest{QStringLiteral("SELECT Pref_COD, Pref_DESC FROM Preferinte ORDER BY Pref_COD"),
                           QStringLiteral("PREFERINTE -"), QStringLiteral("DESCRIERE PREFERINTE")};
}

} // namespace tarvix
