#include "EntryKindFlags.h"

#include "database/ResultSet.h"

namespace tarvix::entries {

int suspensiveFlagOfKind(const db::Database& db, const QVariant& kindCode)
{
    const QString code = kindCode.toString().trimmed();
    if (kindCode.isNull() || code.isEmpty())
        return 0;
    // The code compares as the kinds' list compares it (without regard to case); a flag counts
    // when non-zero.
    const db::ResultSet kind =
        db.query(QStringLiteral("SELECT 1 FROM FEL_INTRARI_ANTET WHERE COD_INTERN = ? AND COALESCE(OP_SUSPENSIVA, 0) <> 0 "
                                "AND COALESCE(OP_VAMALA, 0) <> 0"),
                 {code});
    return kind.rowCount() > 0 ? 1 : 0;
}

} // namespace tarvix::entries
