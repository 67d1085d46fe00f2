#include "MainMenuTable.h"

#include "ExplanatoryNotes.h"
#include "Frm_Meniu_Principal.h"

#include "administration/AdministrationWindows.h"
#include "deliveries/DeliveriesRegistration.h"
#include "discharge/DischargeMenu.h"
#include "entries/EntriesRegistration.h"
#include "firmui/MenuItems.h"
#include "invoices/InvoicesMenu.h"
#include "lookup/LookupWindows.h"
#include "reference/ReferenceRegistration.h"
#include "reports/ReportsRegistration.h"
#include "startup/StartupWindows.h"
#include "stock/StockMenu.h"
#include "takeover/TakeoverMenu.h"
#include "widgets/MessageBox.h"

#include <QHash>

namespace tarvix {

namespace {

using menu::Cmd;
using menu::item;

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

// The main window's own entries: the explanatory notes, the working modules, help and exit.
QList<MenuNode> mainWindowMenuItems()
{
    QList<MenuNode> modules = {
        item(QStringLiteral("Meniu_Import"), QStringLiteral("Import"), switchModule(QStringLiteral("Import"))),
        item(QStringLiteral("Meniu_Export"), QStringLiteral("Export-Gestiune"), switchModule(QStringLiteral("Export-Gestiune"))),
        item(QStringLiteral("Meniu_Deblocari"), QStringLiteral("Deblocari"), switchModule(QStringLiteral("Deblocari"))),
    };
    for (MenuNode& node : modules)
        node.checkable = true;
    return modules + QList<MenuNode>{
        menu::submenu(QStringLiteral("NoteExplicative"), QStringLiteral("Note Explicative"), {
            item(QStringLiteral("Explicativ_Selectie"), QStringLiteral("Selectie Cod Vamal"),
                 Cmd::closeAndOpen(QStringLiteral("Frm_Explicativ"))),
            item(QStringLiteral("Explicativ_TOT_Html"), QStringLiteral("Tot Explicativul (Html)"),
                 notesFile(QStringLiteral("Explicativ.Html"))),
            item(QStringLiteral("Explicativ_TOT_PDF"), QStringLiteral("Tot Explicativul (PDF)"),
                 notesFile(QStringLiteral("Explicativ.Pdf"))),
        }),
        item(QStringLiteral("Ajutor"), QStringLiteral("Ajutor"), Cmd::own([](Frm_Meniu_Principal&) {
                 ui::MessageBox::show(QStringLiteral("Functie neimplementata"), QStringLiteral("mesaj"),
                                      ui::MessageBox::Icon::Information);
             })),
        item(QStringLiteral("Iesire"), QStringLiteral("Iesire"),
             Cmd::own([](Frm_Meniu_Principal& main) { main.exitProgram(); })),
    };
}

// Where each entry stands: the groups left to right, each with the object names of its entries
// in order ("-" a separator). What an entry shows and does is its subsystem's.
struct GroupLayout {
    const char* name;
    const char* caption;
    QList<const char*> entries;
};

const QList<GroupLayout>& layout()
{
    static const QList<GroupLayout> groups = {
        {"IMP_Facturi_Import", "Facturi de import", {"Facturi_Import", "Preluare_IMP", "Preluare_IMP_TOT"}},
        {"EXP_Livrari_Iesiri", "Livrari - Iesiri", {"EXP_LivrariIesiri", "Preluare_EXP", "Preluare_EXP_TOT"}},
        {"EXP_Facturi_Export", "Facturi Export", {"FacturiExport"}},
        {"EXP_Produse_Finite", "Produse finite", {"EXP_FisaTehnologica", "Manopera"}},
        {"IMP_Tabele_Referinta", "Tabele Referinta", {"Tari", "Acorduri", "Acorduri_Tari", "Fel_OP_Reg"}},
        {"IMP_Tarif_Vamal", "Tarif vamal", {"HS_1", "HS_2", "HS_4", "HS_6", "HS_8", "-", "NoteExplicative"}},
        {"IMP_ActualizariImport", "Actualizari Import", {"FacturiScutire", "RestrictiiImport", "Coduri_Asy"}},
        {"DEB_DVOT", "DVOT-uri", {"DVOT", "CopieColetLUGO"}},
        {"DEB_Exp", "Op Inchidere", {"OpInchidere", "CopieColetLUGO1"}},
        {"DEB_Rapoarte", "Rapoarte deblocari",
         {"DEB_SG_DVOT_firma", "DEB_SG_DVOT_firma_Selectie", "-", "DVOT_Termene"}},
        {"DEB_SG", "Scrisori Garantie", {"ActualizareSG", "InlocuireSG"}},
        {"Diverse", "Raportari-Diverse",
         {"Fisa_Magazie", "-", "Stoc_intrari", "-", "CautareIntrari", "CautareIesiri", "CautareAltele", "-", "UE",
          "Ambalaje"}},
        {"ActualizariGenerale", "Actualizari Generale",
         {"Actualizari_Fel_Marfa", "Actualizari_Magazii", "Actualizari_Parteneri_Externi", "Actualizari_Fel_Importuri",
          "-", "Actualizari_Materii_Prime", "Actualizari_Produse_Finite", "Actualizari_Alte_Marfuri", "-",
          "ActualizareFelMarfaEXP", "-", "Autorizatii", "-", "DateFirma"}},
        {"Meniu", "Meniu", {"Meniu_Import", "Meniu_Export", "Meniu_Deblocari", "-", "SelectieFirma"}},
        {"Setari", "Setari",
         {"Setari_Generale", "SetariServer", "CreareUtilizator", "CreareFirma", "-", "Struct_Model_Preluare"}},
        {"ReparareReindexare", "Intretinere",
         {"Reindexare", "Verificare_Scurta", "DiferenteConsum", "Reparare", "CalculeazaToate", "Pt_Velmora", "-",
          "Rep_Description"}},
        {"Ajutor_", "Ajutor", {"Ajutor", "-", "Info"}},
        {"Iesire_", "Iesire", {"Iesire"}},
    };
    return groups;
}

// Every subsystem's entries placed by the layout.
QList<MenuGroup> buildTable()
{
    QHash<QString, MenuNode> entries;
    for (const QList<MenuNode>& items :
         {entriesMenuItems(), takeoverMenuItems(), deliveriesMenuItems(), invoicesMenuItems(), referenceMenuItems(),
          dischargeMenuItems(), stockMenuItems(), lookup::lookupMenuItems(), reports::reportsMenuItems(),
          administrationMenuItems(), startupMenuItems(), mainWindowMenuItems()})
        for (const MenuNode& node : items)
            entries.insert(node.name, node);
    QList<MenuGroup> table;
    for (const GroupLayout& group : layout()) {
        MenuGroup built{QString::fromLatin1(group.name), QString::fromLatin1(group.caption), {}};
        for (const char* name : group.entries) {
            if (qstrcmp(name, "-") == 0)
                built.nodes << menu::separator();
            else if (const auto found = entries.constFind(QString::fromLatin1(name)); found != entries.cend())
                built.nodes << *found;
            else
                qFatal("The main menu places %s, which no subsystem provides", name);
        }
        table << built;
    }
    return table;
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
