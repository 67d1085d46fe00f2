/*
 * Builds the menu entries that open the query builder, each carrying its own caption and table in
 * a request. The window is the same for all of them; only the request differs.
 */
#include "LookupWindows.h"

#include "firmui/MenuItems.h"
#include "lookup/logic/QueryBuilderRequest.h"

namespace tarvix::lookup {

QList<MenuNode> lookupMenuItems()
{
    const auto queryBuilder = [](const QString& caption, const QString& table) -> MenuCommand {
        return menu::Cmd::closeAndOpen(QueryBuilderRequest{caption, table});
    };
    // The first two entries fix the table the query builder works on; the last passes a null
    // string, which leaves the choice to the user.
    return {
        menu::item(QStringLiteral("CautareIntrari"), QStringLiteral("Cautare Intrari"),
                   queryBuilder(QStringLiteral("Cautare Selectie - INTRARI"), QStringLiteral("Intrari_Toate"))),
        menu::item(QStringLiteral("CautareIesiri"), QStringLiteral("Cautare Iesiri"),
                   queryBuilder(QStringLiteral("Cautare Selectie - IESIRI"), QStringLiteral("Iesiri_Toate"))),
        menu::item(QStringLiteral("CautareAltele"), QStringLiteral("Rapoarte Dinamice"),
                   queryBuilder(QStringLiteral("Rapoarte Dinamice"), QString())),
    };
}

} // namespace tarvix::lookup
