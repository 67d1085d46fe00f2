#include "MainMenuTable.h"

#include "ExplanatoryNotes.h"
#include "Frm_Meniu_Principal.h"

#include "administration/MaintenanceCommands.h"
#include "administration/logic/FirmEditorRequest.h"
#include "deliveries/logic/TechSheetPickerRequest.h"
#include "deliveries/logic/TechSheetRequest.h"
#include "discharge/logic/DischargeDeadlinesRequest.h"
#include "discharge/logic/DischargeSelectionRequest.h"
#include "discharge/logic/GuaranteeDischargeRequest.h"
#include "reference/logic/CodeListRequest.h"
#include "reference/logic/LinkEditorRequest.h"
#include "reference/logic/ReferenceTableRequest.h"
#include "reference/logic/TariffBrowserRequest.h"
#include "reports/logic/QueryBuilderRequest.h"
#include "session/AppState.h"
#include "startup/logic/ServerSettingsRequest.h"
#include "takeover/logic/BufferTakeOverRequest.h"
#include "takeover/logic/DeliveryPackageTakeOverRequest.h"
#include "takeover/logic/EntryPackageTakeOverRequest.h"
#include "takeover/logic/ImportModelEditorRequest.h"
#include "takeover/logic/ImportModelPickerRequest.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

namespace tarvix {

namespace {

using Action = std::function<void(Frm_Meniu_Principal&)>;

// Builds one command row.
class Cmd {
public:
    // Closes the other windows, then opens the target.
    static Cmd closeAndOpen(const QString& target) { return Cmd(true, target); }
    // Opens the target and leaves the other windows open.
    static Cmd open(const QString& target) { return Cmd(false, target); }
    // Work of its own.
    static Cmd own(Action action, bool closes = false)
    {
        Cmd cmd(closes, QString());
        cmd.m_command.action = std::move(action);
        return cmd;
    }
    // Work that a later subsystem provides.
    static Cmd later(bool closes) { return Cmd(closes, QString()); }
    // Closes the other windows, then opens the request's window with the request that `build`
    // makes when the command runs.
    template <ui::WindowRequest R>
    static Cmd closeAndOpen(std::function<R()> build)
    {
        return Cmd(true, ui::windowNameOf<R>()).with(std::move(build));
    }
    template <ui::WindowRequest R>
    static Cmd closeAndOpen(R request)
    {
        return closeAndOpen(std::function<R()>([request] { return request; }));
    }
    template <ui::WindowRequest R>
    static Cmd open(R request)
    {
        return Cmd(false, ui::windowNameOf<R>()).with(std::function<R()>([request] { return request; }));
    }

    // Work of its own that belongs to that window's subsystem: available once it is registered.
    Cmd& needsWindow(const QString& window)
    {
        m_command.requiredWindow = window;
        return *this;
    }
    Cmd& modal()
    {
        m_command.modal = true;
        return *this;
    }
    Cmd& reloadsTarget()
    {
        m_command.reloadsTarget = true;
        return *this;
    }
    operator MenuCommand() const { return m_command; }

private:
    template <ui::WindowRequest R>
    Cmd& with(std::function<R()> build)
    {
        m_command.loadWithRequest = [build]() { return ui::WindowRegistry::instance().load(build()); };
        m_command.requestKnown = [] { return ui::WindowRegistry::instance().canOpen<R>(); };
        return *this;
    }

    Cmd(bool closes, const QString& target)
    {
        m_command.closesOthers = closes;
        m_command.target = target;
    }
    MenuCommand m_command;
};

MenuNode item(const QString& name, const QString& caption, MenuCommand command)
{
    MenuNode node;
    node.name = name;
    node.caption = caption;
    node.command = std::move(command);
    return node;
}

MenuNode hiddenItem(MenuNode node)
{
    node.hidden = true;
    return node;
}

MenuNode separator()
{
    MenuNode node;
    node.kind = MenuNode::Kind::Separator;
    return node;
}

MenuNode submenu(const QString& name, const QString& caption, QList<MenuNode> children)
{
    MenuNode node;
    node.kind = MenuNode::Kind::Submenu;
    node.name = name;
    node.caption = caption;
    node.children = std::move(children);
    return node;
}

// --- Rows shared by several items ---

MenuCommand referenceTable(int table)
{
    return Cmd::closeAndOpen(ReferenceTableRequest{table});
}

// The read-only code list; it is reloaded so that it runs the newly chosen query.
MenuCommand codeList(const QString& sql, const QString& caption, const QString& descriptionCaption)
{
    return Cmd::open(CodeListRequest{sql, caption, descriptionCaption}).reloadsTarget();
}

// One whole level of the customs tariff browser.
MenuCommand tariffLevel(const QString& sql, bool showNotes, int notesColumn, int level, const QString& caption)
{
    return Cmd::closeAndOpen(TariffBrowserRequest{sql, {}, showNotes, notesColumn, level, caption});
}

MenuCommand queryBuilder(const QString& caption, const QString& table)
{
    return Cmd::closeAndOpen(QueryBuilderRequest{caption, table});
}

// A maintenance command of the "Intretinere" group.
MenuCommand maintenance(void (*command)(), bool closes = false)
{
    return Cmd::own([command](Frm_Meniu_Principal&) { command(); }, closes);
}

MenuCommand switchModule(const QString& caption)
{
    return Cmd::own([module = caption.toUpper()](Frm_Meniu_Principal& main) { main.switchModule(module); });
}

// The whole notes come with the explanatory notes window: the items stay disabled until that
// window exists, and are enabled once it is registered.
MenuCommand notesFile(const QString& fileName)
{
    return Cmd::own([fileName](Frm_Meniu_Principal&) { OpenExplanatoryNotes(fileName); })
        .needsWindow(QStringLiteral("Frm_Explicativ"));
}

// --- The groups, one function each ---

MenuGroup importInvoicesMenu()
{
    return MenuGroup{QStringLiteral("IMP_Facturi_Import"), QStringLiteral("Facturi de import"), {
        item(QStringLiteral("Facturi_Import"), QStringLiteral("Facturi de import"),
             Cmd::closeAndOpen(QStringLiteral("Frm_Selectie_Intrari"))),
        item(QStringLiteral("Preluare_IMP"), QStringLiteral("Preluare Date Externe"),
             Cmd::closeAndOpen(BufferTakeOverRequest{QStringLiteral("IMPORT")})),
        item(QStringLiteral("Preluare_IMP_TOT"), QStringLiteral("Preluare Pachete Intregi"),
             Cmd::closeAndOpen(EntryPackageTakeOverRequest{QStringLiteral("IMPORT")})),
    }};
}

MenuGroup deliveriesMenu()
{
    return MenuGroup{QStringLiteral("EXP_Livrari_Iesiri"), QStringLiteral("Livrari - Iesiri"), {
        item(QStringLiteral("EXP_LivrariIesiri"), QStringLiteral("Livrari - Iesiri"),
             Cmd::closeAndOpen(QStringLiteral("Frm_Selectie_Iesiri"))),
        item(QStringLiteral("Preluare_EXP"), QStringLiteral("Preluare Date Externe"),
             Cmd::closeAndOpen(BufferTakeOverRequest{QStringLiteral("LIVRARE")})),
        item(QStringLiteral("Preluare_EXP_TOT"), QStringLiteral("Preluare Pachete Intregi"),
             Cmd::closeAndOpen(DeliveryPackageTakeOverRequest{QStringLiteral("LIVRARE")})),
    }};
}

MenuGroup exportInvoicesMenu()
{
    return MenuGroup{QStringLiteral("EXP_Facturi_Export"), QStringLiteral("Facturi Export"), {
        item(QStringLiteral("FacturiExport"), QStringLiteral("Facturi Export"),
             Cmd::closeAndOpen(QStringLiteral("Frm_Lista_Fact_EXP"))),
    }};
}

MenuGroup finishedProductsMenu()
{
    return MenuGroup{QStringLiteral("EXP_Produse_Finite"), QStringLiteral("Produse finite"), {
        submenu(QStringLiteral("EXP_FisaTehnologica"), QStringLiteral("Fisa Tehnologica"), {
            item(QStringLiteral("Fisa_PF_Modifica"), QStringLiteral("Modifica"), Cmd::closeAndOpen(TechSheetPickerRequest{false})),
            item(QStringLiteral("Fisa_PF_Adauga"), QStringLiteral("Adauga"),
                 Cmd::closeAndOpen(TechSheetRequest{EditorMode::Add, QString()})),
            item(QStringLiteral("Fisa_PF_Sterge"), QStringLiteral("Sterge"), Cmd::closeAndOpen(TechSheetPickerRequest{true})),
        }),
        item(QStringLiteral("Manopera"), QStringLiteral("Manopera"), referenceTable(9)),
    }};
}

MenuGroup referenceTablesMenu()
{
    return MenuGroup{QStringLiteral("IMP_Tabele_Referinta"), QStringLiteral("Tabele Referinta"), {
        item(QStringLiteral("Tari"), QStringLiteral("Tari"),
             codeList(QStringLiteral("SELECT Tara_COD, Tara_DESC FROM Tari ORDER BY Tara_COD"),
                      QStringLiteral("TARI -"), QStringLiteral("DESCRIERE TARA"))),
        item(QStringLiteral("Acorduri"), QStringLiteral("Acorduri"),
             codeList(QStringLiteral("SELECT Pref_COD, Pref_DESC FROM Preferinte ORDER BY Pref_COD"),
                      QStringLiteral("PREFERINTE -"), QStringLiteral("DESCRIERE PREFERINTE"))),
        item(QStringLiteral("Acorduri_Tari"), QStringLiteral("Acorduri -> Tari"),
             Cmd::closeAndOpen(LinkEditorRequest{LinkEditorRequest::Tree::Agreements})),
        item(QStringLiteral("Fel_OP_Reg"), QStringLiteral("Fel operatiuni -> Regimuri vamale"),
             Cmd::closeAndOpen(LinkEditorRequest{LinkEditorRequest::Tree::Operations})),
    }};
}

MenuGroup customsTariffMenu()
{
    return MenuGroup{QStringLiteral("IMP_Tarif_Vamal"), QStringLiteral("Tarif vamal"), {
        item(QStringLiteral("HS_1"), QStringLiteral("Sectiuni"),
             tariffLevel(QStringLiteral("SELECT HS1_COD, HS1_DESC, HS_1_NOTE FROM HS_1 ORDER BY HS1_COD"), true, 3, 1,
                         QStringLiteral("SECTIUNI -"))),
        item(QStringLiteral("HS_2"), QStringLiteral("Capitole (2)"),
             tariffLevel(QStringLiteral("SELECT HS2_COD, HS2_DESC, HS2_NOTE FROM HS_2 ORDER BY HS2_COD"), true, 3, 2,
                         QStringLiteral("CAPITOLE -"))),
        item(QStringLiteral("HS_4"), QStringLiteral("Grupe (4)"),
             tariffLevel(QStringLiteral("SELECT HS4_COD, HS4_DESC FROM HS_4 ORDER BY HS4_COD"), false, 2, 4,
                         QStringLiteral("GRUPE -"))),
        item(QStringLiteral("HS_6"), QStringLiteral("HS (6)"),
             tariffLevel(QStringLiteral("SELECT HS6_COD, HS6_DESC FROM HS_6 ORDER BY HS6_COD"), false, 2, 6,
                         QStringLiteral("HS 6 -"))),
        item(QStringLiteral("HS_8"), QStringLiteral("Cod Vamal (8+3)"),
             tariffLevel(QStringLiteral("SELECT HS11_COD, DESCRIERE, AN_START FROM HS_8 WHERE AN_END IS NULL"
                                        " ORDER BY HS6_COD, HS11_COD"),
                         false, 3, 8, QStringLiteral("Cod Vamal -"))),
        separator(),
        submenu(QStringLiteral("NoteExplicative"), QStringLiteral("Note Explicative"), {
            item(QStringLiteral("Explicativ_Selectie"), QStringLiteral("Selectie Cod Vamal"),
                 Cmd::closeAndOpen(QStringLiteral("Frm_Explicativ"))),
            item(QStringLiteral("Explicativ_TOT_Html"), QStringLiteral("Tot Explicativul (Html)"),
                 notesFile(QStringLiteral("Explicativ.Html"))),
            item(QStringLiteral("Explicativ_TOT_PDF"), QStringLiteral("Tot Explicativul (PDF)"),
                 notesFile(QStringLiteral("Explicativ.Pdf"))),
        }),
    }};
}

MenuGroup importUpdatesMenu()
{
    return MenuGroup{QStringLiteral("IMP_ActualizariImport"), QStringLiteral("Actualizari Import"), {
        item(QStringLiteral("FacturiScutire"), QStringLiteral("Facturi Scutire"),
             Cmd::closeAndOpen(QStringLiteral("Frm_Lista_Scutire"))),
        submenu(QStringLiteral("RestrictiiImport"), QStringLiteral("Restrictii Import"), {
            item(QStringLiteral("TipRestrictii"), QStringLiteral("Tip Restrictii"), referenceTable(6)),
            item(QStringLiteral("NoteRestrictii"), QStringLiteral("Note Restrictii"), referenceTable(7)),
            item(QStringLiteral("RestrictiiHS"), QStringLiteral("Restrictii Cod Vamal"), referenceTable(8)),
        }),
        submenu(QStringLiteral("Coduri_Asy"), QStringLiteral("Coduri Aditionale ASY"), {
            item(QStringLiteral("Aditional_ASY"), QStringLiteral("Coduri Aditionale ASY"),
                 Cmd::closeAndOpen(QStringLiteral("Frm_Aditional_ASY"))),
            item(QStringLiteral("Adauga_Cod_ASY"), QStringLiteral("Adauga Cod Aditional ASY"),
                 Cmd::closeAndOpen(QStringLiteral("Frm_Aditional_Adauga"))),
        }),
    }};
}

// The parcel copy (CopyParcelToFloppy, then "Copiere Reusita") belongs to the discharge subsystem.
MenuGroup openDeclarationsMenu()
{
    return MenuGroup{QStringLiteral("DEB_DVOT"), QStringLiteral("DVOT-uri"), {
        item(QStringLiteral("DVOT"), QStringLiteral("DVOT-uri (Importuri)"),
             Cmd::closeAndOpen(DischargeSelectionRequest{true})),
        item(QStringLiteral("CopieColetLUGO"), QStringLiteral("Copie coletul pe discheta"), Cmd::later(false)),
    }};
}

MenuGroup closingOperationsMenu()
{
    return MenuGroup{QStringLiteral("DEB_Exp"), QStringLiteral("Op Inchidere"), {
        item(QStringLiteral("OpInchidere"), QStringLiteral("Op Inchidere (Exporturi)"),
             Cmd::closeAndOpen(DischargeSelectionRequest{false})),
        item(QStringLiteral("CopieColetLUGO1"), QStringLiteral("Copie Coletul pe discheta"), Cmd::later(false)),
    }};
}

MenuGroup dischargeReportsMenu()
{
    return MenuGroup{QStringLiteral("DEB_Rapoarte"), QStringLiteral("Rapoarte deblocari"), {
        // The current firm's fiscal code is read at the click.
        item(QStringLiteral("DEB_SG_DVOT_firma"), QStringLiteral("SG - DVOT - Toate"),
             Cmd::closeAndOpen(std::function<GuaranteeDischargeRequest()>([] {
                 return GuaranteeDischargeRequest{QStringLiteral("TOATE"), AppState::instance().CurrentFirmFiscalCode};
             }))),
        item(QStringLiteral("DEB_SG_DVOT_firma_Selectie"), QStringLiteral("SG - DVOT - Selectie pe SG"),
             Cmd::closeAndOpen(QStringLiteral("Frm_SG_Selectie"))),
        separator(),
        item(QStringLiteral("DVOT_Termene"), QStringLiteral("DVOT Termene"),
             Cmd::closeAndOpen(DischargeDeadlinesRequest{false, std::nullopt})),
    }};
}

MenuGroup guaranteeLettersMenu()
{
    return MenuGroup{QStringLiteral("DEB_SG"), QStringLiteral("Scrisori Garantie"), {
        item(QStringLiteral("ActualizareSG"), QStringLiteral("Actualizare SG"), referenceTable(10)),
        item(QStringLiteral("InlocuireSG"), QStringLiteral("Inlocuire SG"),
             Cmd::closeAndOpen(QStringLiteral("Frm_SG_Inlocuire")).modal()),
    }};
}

MenuGroup miscellaneousReportsMenu()
{
    return MenuGroup{QStringLiteral("Diverse"), QStringLiteral("Raportari-Diverse"), {
        item(QStringLiteral("Fisa_Magazie"), QStringLiteral("Fisa de magazie"),
             Cmd::open(QStringLiteral("Frm_Fisa_Magazie"))),
        separator(),
        item(QStringLiteral("Stoc_intrari"), QStringLiteral("Stoc Intrari"),
             Cmd::closeAndOpen(QStringLiteral("Frm_Intrari_Selectie"))),
        separator(),
        item(QStringLiteral("CautareIntrari"), QStringLiteral("Cautare Intrari"),
             queryBuilder(QStringLiteral("Cautare Selectie - INTRARI"), QStringLiteral("Intrari_Toate"))),
        item(QStringLiteral("CautareIesiri"), QStringLiteral("Cautare Iesiri"),
             queryBuilder(QStringLiteral("Cautare Selectie - IESIRI"), QStringLiteral("Iesiri_Toate"))),
        item(QStringLiteral("CautareAltele"), QStringLiteral("Rapoarte Dinamice"),
             queryBuilder(QStringLiteral("Rapoarte Dinamice"), QString())),
        separator(),
        submenu(QStringLiteral("UE"), QStringLiteral("UE"), {
            item(QStringLiteral("UE_Bunuri_Primite"), QStringLiteral("Bunuri Primite"),
                 Cmd::closeAndOpen(QStringLiteral("Frm_Selectie_Raport_UE"))),
        }),
        item(QStringLiteral("Ambalaje"), QStringLiteral("Ambalaje"),
             Cmd::closeAndOpen(QStringLiteral("Frm_Selectie_Ambalaje"))),
    }};
}

MenuGroup generalUpdatesMenu()
{
    return MenuGroup{QStringLiteral("ActualizariGenerale"), QStringLiteral("Actualizari Generale"), {
        item(QStringLiteral("Actualizari_Fel_Marfa"), QStringLiteral("Fel Marfa"), referenceTable(0)),
        item(QStringLiteral("Actualizari_Magazii"), QStringLiteral("Magazii"), referenceTable(1)),
        item(QStringLiteral("Actualizari_Parteneri_Externi"), QStringLiteral("Parteneri Externi"), referenceTable(2)),
        item(QStringLiteral("Actualizari_Fel_Importuri"), QStringLiteral("Fel Operatiuni"),
             Cmd::closeAndOpen(QStringLiteral("Frm_Fel_Intrari"))),
        separator(),
        item(QStringLiteral("Actualizari_Materii_Prime"), QStringLiteral("Materii Prime"), referenceTable(3)),
        item(QStringLiteral("Actualizari_Produse_Finite"), QStringLiteral("Produse Finite"), referenceTable(4)),
        item(QStringLiteral("Actualizari_Alte_Marfuri"), QStringLiteral("Alte Marfuri"), referenceTable(5)),
        separator(),
        item(QStringLiteral("ActualizareFelMarfaEXP"), QStringLiteral("Fel Marfa Export"), referenceTable(12)),
        separator(),
        item(QStringLiteral("Autorizatii"), QStringLiteral("Autorizatii"), referenceTable(11)),
        separator(),
        item(QStringLiteral("DateFirma"), QStringLiteral("Date Firma"), Cmd::closeAndOpen(FirmEditorRequest{false})),
    }};
}

MenuGroup modulesMenu()
{
    MenuNode moduleImport = item(QStringLiteral("Meniu_Import"), QStringLiteral("Import"), switchModule(QStringLiteral("Import")));
    MenuNode moduleExport = item(QStringLiteral("Meniu_Export"), QStringLiteral("Export-Gestiune"),
                                 switchModule(QStringLiteral("Export-Gestiune")));
    MenuNode moduleDischarge = item(QStringLiteral("Meniu_Deblocari"), QStringLiteral("Deblocari"),
                                    switchModule(QStringLiteral("Deblocari")));
    for (MenuNode* node : {&moduleImport, &moduleExport, &moduleDischarge})
        node->checkable = true;
    return MenuGroup{QStringLiteral("Meniu"), QStringLiteral("Meniu"), {
        moduleImport,
        moduleExport,
        moduleDischarge,
        separator(),
        item(QStringLiteral("SelectieFirma"), QStringLiteral("Selectare Firma"),
             Cmd::closeAndOpen(QStringLiteral("Frm_Selectie_Firma"))),
    }};
}

MenuGroup settingsMenu()
{
    return MenuGroup{QStringLiteral("Setari"), QStringLiteral("Setari"), {
        item(QStringLiteral("Setari_Generale"), QStringLiteral("Setari Generale"),
             Cmd::closeAndOpen(QStringLiteral("Frm_Setari")).modal()),
        item(QStringLiteral("SetariServer"), QStringLiteral("Setari Server"), Cmd::closeAndOpen(ServerSettingsRequest{true})),
        item(QStringLiteral("CreareUtilizator"), QStringLiteral("Creare Utilizator"),
             Cmd::closeAndOpen(QStringLiteral("Frm_Users"))),
        item(QStringLiteral("CreareFirma"), QStringLiteral("Creare Firma"), Cmd::closeAndOpen(FirmEditorRequest{true})),
        separator(),
        submenu(QStringLiteral("Struct_Model_Preluare"), QStringLiteral("Setare Modele Preluare"), {
            item(QStringLiteral("Setare_Noua"), QStringLiteral("Setare Noua"),
                 Cmd::closeAndOpen(ImportModelEditorRequest{EditorMode::Add, QString()})),
            item(QStringLiteral("SetareExistenta"), QStringLiteral("Setare Existenta"), Cmd::closeAndOpen(ImportModelPickerRequest{false})),
            item(QStringLiteral("Setare_Sterge"), QStringLiteral("Setare Sterge"), Cmd::closeAndOpen(ImportModelPickerRequest{true})),
        }),
    }};
}

// The maintenance commands (index rebuild, checks, repair, batch recalculation) are
// provided by the maintenance subsystem.
MenuGroup maintenanceMenu()
{
    return MenuGroup{QStringLiteral("ReparareReindexare"), QStringLiteral("Intretinere"), {
        item(QStringLiteral("Reindexare"), QStringLiteral("Reindexare"), maintenance(&admin::MaintenanceCommands::reindex)),
        item(QStringLiteral("Verificare_Scurta"), QStringLiteral("VerificareScurta"),
             maintenance(&admin::MaintenanceCommands::quickCheck)),
        item(QStringLiteral("DiferenteConsum"), QStringLiteral("Diferente-Anomalii"),
             maintenance(&admin::MaintenanceCommands::anomalies, true)),
        item(QStringLiteral("Reparare"), QStringLiteral("Reparare"), maintenance(&admin::MaintenanceCommands::repair)),
        item(QStringLiteral("CalculeazaToate"), QStringLiteral("Calculeaza Toate"),
             maintenance(&admin::MaintenanceCommands::recalculateAll)),
        hiddenItem(item(QStringLiteral("Pt_Velmora"), QStringLiteral("Pt_Velmora"), Cmd::open(QStringLiteral("Form1")))),
        separator(),
        item(QStringLiteral("Rep_Description"), QStringLiteral("Denumire Rapoarte"), referenceTable(13)),
    }};
}

MenuGroup helpMenu()
{
    return MenuGroup{QStringLiteral("Ajutor_"), QStringLiteral("Ajutor"), {
        item(QStringLiteral("Ajutor"), QStringLiteral("Ajutor"), Cmd::own([](Frm_Meniu_Principal&) {
                 ui::MessageBox::show(QStringLiteral("Functie neimplementata"), QStringLiteral("mesaj"),
                                      ui::MessageBox::Icon::Information);
             })),
        separator(),
        item(QStringLiteral("Info"), QStringLiteral("Despre program"), Cmd::open(QStringLiteral("FRM_About")).modal()),
    }};
}

MenuGroup exitMenu()
{
    return MenuGroup{QStringLiteral("Iesire_"), QStringLiteral("Iesire"), {
        item(QStringLiteral("Iesire"), QStringLiteral("Iesire"),
             Cmd::own([](Frm_Meniu_Principal& main) { main.exitProgram(); })),
    }};
}

// The groups, left to right.
QList<MenuGroup> buildTable()
{
    return {
        importInvoicesMenu(),
        deliveriesMenu(),
        exportInvoicesMenu(),
        finishedProductsMenu(),
        referenceTablesMenu(),
        customsTariffMenu(),
        importUpdatesMenu(),
        openDeclarationsMenu(),
        closingOperationsMenu(),
        dischargeReportsMenu(),
        guaranteeLettersMenu(),
        miscellaneousReportsMenu(),
        generalUpdatesMenu(),
        modulesMenu(),
        settingsMenu(),
        maintenanceMenu(),
        helpMenu(),
        exitMenu(),
    };
}

const MenuNode* findIn(const QList<MenuNode>& nodes, const QString& name)
{
    for (const MenuNode& node : nodes) {
        if (node.kind != MenuNode::Kind::Separator && node.name == name)
            return &node;
        if (const MenuNode* found = findIn(node.children, name))
            return found;
    }
    return nullptr;
}

} // namespace

const QList<MenuGroup>& mainMenuTable()
{
    static const QList<MenuGroup> table = buildTable();
    return table;
}

const MenuNode* findMenuNode(const QString& name)
{
    for (const MenuGroup& group : mainMenuTable())
        if (const MenuNode* found = findIn(group.nodes, name))
            return found;
    return nullptr;
}

} // namespace tarvix
