/*
 * Fits the shared selection dialog to entries: it supplies the years, read from the firm database
 * with the current year passed along, and opens the list.
 */
#include "Frm_Selectie_Intrari.h"

#include "entries/logic/EntryListQuery.h"
#include "entries/logic/EntryListRequest.h"

#include "widgets/WindowRegistry.h"

#include <QDate>

namespace tarvix {

Frm_Selectie_Intrari::Frm_Selectie_Intrari(QWidget* parent)
    : ui::DocumentSelectionDialog(
        QStringLiteral("Frm_Selectie_Intrari"), QStringLiteral("Fel marfa:"),
        [] { return entries::entryYears(firmDatabase(), QDate::currentDate().year()); },
        QStringLiteral("Anii intrarilor nu au putut fi cititi.\r\n"), parent)
{
}

// False when the registry returns no window for the request.
bool Frm_Selectie_Intrari::openList(const db::DocumentListFilter& choice)
{
    return ui::WindowRegistry::instance().open(entries::EntryListRequest{choice}) != nullptr;
}

} // namespace tarvix
