#include "TakeoverMenu.h"

#include "firmui/MenuItems.h"
#include "takeover/logic/BufferTakeOverRequest.h"
#include "takeover/logic/DeliveryPackageTakeOverRequest.h"
#include "takeover/logic/EntryPackageTakeOverRequest.h"
#include "takeover/logic/ImportModelEditorRequest.h"
#include "takeover/logic/ImportModelPickerRequest.h"

namespace tarvix {

QList<MenuNode> takeoverMenuItems()
{
    using menu::Cmd;
    using menu::item;
    return {
        item(QStringLiteral("Preluare_IMP"), QStringLiteral("Preluare Date Externe"),
             Cmd::closeAndOpen(BufferTakeOverRequest{QStringLiteral("IMPORT")})),
        item(QStringLiteral("Preluare_IMP_TOT"), QStringLiteral("Preluare Pachete Intregi"),
             Cmd::closeAndOpen(EntryPackageTakeOverRequest{QStringLiteral("IMPORT")})),
        item(QStringLiteral("Preluare_EXP"), QStringLiteral("Preluare Date Externe"),
             Cmd::closeAndOpen(BufferTakeOverRequest{QStringLiteral("LIVRARE")})),
        item(QStringLiteral("Preluare_EXP_TOT"), QStringLiteral("Preluare Pachete Intregi"),
             Cmd::closeAndOpen(DeliveryPackageTakeOverRequest{QStringLiteral("LIVRARE")})),
        menu::submenu(QStringLiteral("Struct_Model_Preluare"), QStringLiteral("Setare Modele Preluare"), {
            item(QStringLiteral("Setare_Noua"), QStringLiteral("Setare Noua"),
                 Cmd::closeAndOpen(ImportModelEditorRequest{EditorMode::Add, QString()})),
            item(QStringLiteral("SetareExistenta"), QStringLiteral("Setare Existenta"), Cmd::closeAndOpen(ImportModelPickerRequest{false})),
            item(QStringLiteral("Setare_Sterge"), QStringLiteral("Setare Sterge"), Cmd::closeAndOpen(ImportModelPickerRequest{true})),
        }),
    };
}

} // namespace tarvix
