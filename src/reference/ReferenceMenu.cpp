#include "ReferenceRegistration.h"

#include "firmui/MenuItems.h"
#include "reference/logic/LinkEditorRequest.h"
#include "reference/logic/ReadOnlyCodeLists.h"
#include "reference/logic/ReferenceTableRequest.h"
#include "reference/logic/TariffLevels.h"

namespace tarvix {

namespace {

using menu::Cmd;
using menu::item;

// A table of the table editor, by its number.
MenuCommand referenceTable(int table)
{
    return Cmd::closeAndOpen(ReferenceTableRequest{table});
}

// The read-only code list; it is reloaded so that it runs the newly chosen query.
MenuCommand codeList(const CodeListRequest& list)
{
    return Cmd::open(list).reloadsTarget();
}

// One whole level of the customs tariff browser.
MenuCommand tariffLevel(int level)
{
    return Cmd::closeAndOpen(*TariffLevels::whole(level));
}

} // namespace

QList<MenuNode> referenceMenuItems()
{
    return {
        item(QStringLiteral("Manopera"), QStringLiteral("Manopera"), referenceTable(9)),
        item(QStringLiteral("Tari"), QStringLiteral("Tari"), codeList(ReadOnlyCodeLists::countries())),
        item(QStringLiteral("Acorduri"), QStringLiteral("Acorduri"), codeList(ReadOnlyCodeLists::agreements())),
        item(QStringLiteral("Acorduri_Tari"), QStringLiteral("Acorduri -> Tari"),
             Cmd::closeAndOpen(LinkEditorRequest{LinkEditorRequest::Tree::Agreements})),
        item(QStringLiteral("Fel_OP_Reg"), QStringLiteral("Fel operatiuni -> Regimuri vamale"),
             Cmd::closeAndOpen(LinkEditorRequest{LinkEditorRequest::Tree::Operations})),
        item(QStringLiteral("HS_1"), QStringLiteral("Sectiuni"), tariffLevel(1)),
        item(QStringLiteral("HS_2"), QStringLiteral("Capitole (2)"), tariffLevel(2)),
        item(QStringLiteral("HS_4"), QStringLiteral("Grupe (4)"), tariffLevel(4)),
        item(QStringLiteral("HS_6"), QStringLiteral("HS (6)"), tariffLevel(6)),
        item(QStringLiteral("HS_8"), QStringLiteral("Cod Vamal (8+3)"), tariffLevel(8)),
        menu::submenu(QStringLiteral("RestrictiiImport"), QStringLiteral("Restrictii Import"), {
            item(QStringLiteral("TipRestrictii"), QStringLiteral("Tip Restrictii"), referenceTable(6)),
            item(QStringLiteral("NoteRestrictii"), QStringLiteral("Note Restrictii"), referenceTable(7)),
            item(QStringLiteral("RestrictiiHS"), QStringLiteral("Restrictii Cod Vamal"), referenceTable(8)),
        }),
        menu::submenu(QStringLiteral("Coduri_Asy"), QStringLiteral("Coduri Aditionale ASY"), {
            item(QStringLiteral("Aditional_ASY"), QStringLiteral("Coduri Aditionale ASY"),
                 Cmd::closeAndOpen(QStringLiteral("Frm_Aditional_ASY"))),
            item(QStringLiteral("Adauga_Cod_ASY"), QStringLiteral("Adauga Cod Aditional ASY"),
                 Cmd::closeAndOpen(QStringLiteral("Frm_Aditional_Adauga"))),
        }),
        item(QStringLiteral("ActualizareSG"), QStringLiteral("Actualizare SG"), referenceTable(10)),
        item(QStringLiteral("Actualizari_Fel_Marfa"), QStringLiteral("Fel Marfa"), referenceTable(0)),
        item(QStringLiteral("Actualizari_Magazii"), QStringLiteral("Magazii"), referenceTable(1)),
        item(QStringLiteral("Actualizari_Parteneri_Externi"), QStringLiteral("Parteneri Externi"), referenceTable(2)),
        item(QStringLiteral("Actualizari_Fel_Importuri"), QStringLiteral("Fel Operatiuni"),
             Cmd::closeAndOpen(QStringLiteral("Frm_Fel_Intrari"))),
        item(QStringLiteral("Actualizari_Materii_Prime"), QStringLiteral("Materii Prime"), referenceTable(3)),
        item(QStringLiteral("Actualizari_Produse_Finite"), QStringLiteral("Produse Finite"), referenceTable(4)),
        item(QStringLiteral("Actualizari_Alte_Marfuri"), QStringLiteral("Alte Marfuri"), referenceTable(5)),
        item(QStringLiteral("ActualizareFelMarfaEXP"), QStringLiteral("Fel Marfa Export"), referenceTable(12)),
        item(QStringLiteral("Autorizatii"), QStringLiteral("Autorizatii"), referenceTable(11)),
        item(QStringLiteral("Rep_Description"), QStringLiteral("Denumire Rapoarte"), referenceTable(13)),
    };
}

} // namespace tarvix
