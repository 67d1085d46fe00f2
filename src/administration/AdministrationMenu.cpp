#include "AdministrationWindows.h"

#include "MaintenanceCommands.h"

#include "administration/logic/FirmEditorRequest.h"
#include "firmui/MenuItems.h"

namespace tarvix {

namespace {

// A maintenance command of the "Intretinere" group.
MenuCommand maintenance(void (*command)(), bool closes = false)
{
    return menu::Cmd::own([command](Frm_Meniu_Principal&) { command(); }, closes);
}

} // namespace

QList<MenuNode> administrationMenuItems()
{
    using admin::MaintenanceCommands;
    using menu::Cmd;
    using menu::item;
    return {
        item(QStringLiteral("DateFirma"), QStringLiteral("Date Firma"), Cmd::closeAndOpen(FirmEditorRequest{false})),
        item(QStringLiteral("CreareUtilizator"), QStringLiteral("Creare Utilizator"),
             Cmd::closeAndOpen(QStringLiteral("Frm_Users"))),
        item(QStringLiteral("CreareFirma"), QStringLiteral("Creare Firma"), Cmd::closeAndOpen(FirmEditorRequest{true})),
        item(QStringLiteral("Reindexare"), QStringLiteral("Reindexare"), maintenance(&MaintenanceCommands::reindex)),
        item(QStringLiteral("Verificare_Scurta"), QStringLiteral("VerificareScurta"),
             maintenance(&MaintenanceCommands::quickCheck)),
        item(QStringLiteral("DiferenteConsum"), QStringLiteral("Diferente-Anomalii"),
             maintenance(&MaintenanceCommands::anomalies, true)),
        item(QStringLiteral("Reparare"), QStringLiteral("Reparare"), maintenance(&MaintenanceCommands::repair)),
        item(QStringLiteral("CalculeazaToate"), QStringLiteral("Calculeaza Toate"),
             maintenance(&MaintenanceCommands::recalculateAll)),
        menu::hidden(item(QStringLiteral("Pt_Velmora"), QStringLiteral("Pt_Velmora"), Cmd::open(QStringLiteral("Form1")))),
        item(QStringLiteral("Info"), QStringLiteral("Despre program"), Cmd::open(QStringLiteral("FRM_About")).modal()),
    };
}

} // namespace tarvix
