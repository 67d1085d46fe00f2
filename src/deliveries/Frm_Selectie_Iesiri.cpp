/*
 * Asks for a year and a kind of goods through the shared selection dialog, then opens the delivery
 * list with that choice.
 */
#include "Frm_Selectie_Iesiri.h"

#include "deliveries/logic/DeliveryListRequest.h"

#include "widgets/WindowRegistry.h"

#include <QDate>

namespace tarvix {

Frm_Selectie_Iesiri::Frm_Selectie_Iesiri(QWidget* parent)
    : ui::DocumentSelectionDialog(
        QStringLiteral("Frm_Selectie_Iesiri"), QStringLiteral("Fel consum marfa:"),
        [] { return deliveries::deliveryYears(firmDatabase(), QDate::currentDate().year()); },
        QStringLiteral("Anii iesirilor nu au putut fi cititi.\r\n"), parent)
{
}

bool Frm_Selectie_Iesiri::openList(const db::DocumentListFilter& choice)
{
    // A null result means the list did not open, which the dialog learns as false.
    return ui::WindowRegistry::instance().open(DeliveryListRequest{choice}) != nullptr;
}

} // namespace tarvix
