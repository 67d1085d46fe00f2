#include "SessionRights.h"

#include "administration/logic/AdminText.h"

#include "database/EngineDialect.h"
#include "database/DbError.h"
#include "database/Dialect.h"
#include "widgets/MessageBox.h"

namespace tarvix::admin {

bool SessionRights::canWrite(const db::Database& db)
{
    if (!db.isValid() || !db.isOpen())
        return false;
    return db.engineDialect().mayWrite(db);
}

bool SessionRights::requireWrite(const db::Database& db)
{
    if (!db.isValid() || !db.isOpen()) {
        ui::MessageBox::error(AdminText::noFirmOpen());
        return false;
    }
    try {
        if (canWrite(db))
            return true;
        ui::MessageBox::show(AdminText::readOnlyRefused(), ui::MessageBox::titleError(), ui::MessageBox::Icon::Error);
    } catch (const db::DbError& e) {
        ui::MessageBox::error(AdminText::error(QStringLiteral("Eroare: "), e));
    }
    return false;
}

} // namespace tarvix::admin
