#include "DischargeMenu.h"

#include "declarations/ParcelCopyCommand.h"
#include "discharge/logic/DischargeDeadlinesRequest.h"
#include "discharge/logic/DischargeSelectionRequest.h"
#include "discharge/logic/GuaranteeDischargeRequest.h"
#include "firmui/FirmWindow.h"
#include "firmui/MenuItems.h"

namespace tarvix {

// The two parcel copies belong to the parcel of the customs declarations (src/declarations): they
// run once its window is registered.
QList<MenuNode> dischargeMenuItems()
{
    using menu::Cmd;
    using menu::item;
    const Cmd parcelCopy =
        Cmd::own([](Frm_Meniu_Principal&) { copyParcelToDestination(); }).needsWindow(QStringLiteral("Frm_Colet"));
    return {
        item(QStringLiteral("DVOT"), QStringLiteral("DVOT-uri (Importuri)"), Cmd::closeAndOpen(DischargeSelectionRequest{true})),
        item(QStringLiteral("CopieColetLUGO"), QStringLiteral("Copie coletul pe discheta"), parcelCopy),
        item(QStringLiteral("OpInchidere"), QStringLiteral("Op Inchidere (Exporturi)"),
             Cmd::closeAndOpen(DischargeSelectionRequest{false})),
        item(QStringLiteral("CopieColetLUGO1"), QStringLiteral("Copie Coletul pe discheta"), parcelCopy),
        // The current firm's fiscal code is read at the click.
        item(QStringLiteral("DEB_SG_DVOT_firma"), QStringLiteral("SG - DVOT - Toate"),
             Cmd::closeAndOpen(std::function<GuaranteeDischargeRequest()>([] {
                 return GuaranteeDischargeRequest{QStringLiteral("TOATE"), FirmWindow::firmFiscalCode()};
             }))),
        item(QStringLiteral("DEB_SG_DVOT_firma_Selectie"), QStringLiteral("SG - DVOT - Selectie pe SG"),
             Cmd::closeAndOpen(QStringLiteral("Frm_SG_Selectie"))),
        item(QStringLiteral("DVOT_Termene"), QStringLiteral("DVOT Termene"), Cmd::closeAndOpen(DischargeDeadlinesRequest{false, std::nullopt})),
        item(QStringLiteral("InlocuireSG"), QStringLiteral("Inlocuire SG"),
             Cmd::closeAndOpen(QStringLiteral("Frm_SG_Inlocuire")).modal()),
    };
}

} // namespace tarvix
