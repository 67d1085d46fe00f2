// The consumption commands of the delivery list: the filter, the need and the closing console,
// the consumption lines and the waste of a closed delivery.
#include "Frm_Lista_Iesiri.h"

#include "Frm_Inchide_Livrare.h"

#include "deliveries/logic/ClosingRequests.h"
#include "deliveries/logic/ConsumptionPreparation.h"
#include "deliveries/logic/WasteDelivery.h"

#include "database/DbError.h"
#include "widgets/MessageBox.h"
#include "widgets/ShowError.h"
#include "widgets/WindowRegistry.h"

namespace tarvix {

namespace {

using ui::MessageBox;

// "Eroare: ", the error's number, CR LF and its description, under the program's title.
void showListCommandError(const std::exception& e)
{
    const auto* dbError = dynamic_cast<const db::DbError*>(&e);
    MessageBox::show(QStringLiteral("Eroare: ") + (dbError ? dbError->nativeCode() : QString()) + QStringLiteral("\r\n")
                         + ui::errorText(e),
                     MessageBox::programTitle());
}

} // namespace

// Every consumption command starts alike: the other windows close, and the selected delivery
// must exist and be open.
std::optional<deliveries::SelectedDelivery> Frm_Lista_Iesiri::openDeliveryForConsumption()
{
    closeOtherWindows();
    std::optional<deliveries::SelectedDelivery> selected = requireSelection();
    if (!selected)
        return std::nullopt;
    if (selected->Validat) {
        MessageBox::show(selected->documentText() + QStringLiteral("\r\nEste VALIDAT, nu se poate modifica"),
                         MessageBox::titleMessage(), MessageBox::Icon::Warning);
        return std::nullopt;
    }
    return selected;
}

namespace {

deliveries::DeliveryPreparationFlags preparationFlagsOf(const deliveries::SelectedDelivery& delivery)
{
    deliveries::DeliveryPreparationFlags flags;
    flags.customsOperation = delivery.Op_Vamala;
    flags.domesticGoods = delivery.Consum_Marfuri_Interne;
    flags.consumesSuspensive = delivery.Consuma_Op_Suspensiva;
    flags.obtainsProducts = delivery.Obtinere_PF;
    flags.regime = delivery.Regim;
    return flags;
}

} // namespace

// "Filtru Consum": the implicit rows when the delivery has none (the editor writes the condition
// when it is shown), then the filter editor.
void Frm_Lista_Iesiri::consumptionFilter()
{
    const std::optional<deliveries::SelectedDelivery> selected = openDeliveryForConsumption();
    if (!selected)
        return;
    try {
        deliveries::ensureConsumptionFilter(firmDatabase(), selected->key,
                                            preparationFlagsOf(*selected), false);
        ui::WindowRegistry::instance().open(deliveries::ConsumptionFilterRequest{*selected});
    } catch (const std::exception& e) {
        showListCommandError(e);
    }
}

// "Generare Necesar": the filter with its condition when missing, the need (made again only
// when the user says so), then the need editor.
void Frm_Lista_Iesiri::materialNeed()
{
    const std::optional<deliveries::SelectedDelivery> selected = openDeliveryForConsumption();
    if (!selected)
        return;
    const db::Database firm = firmDatabase();
    try {
        deliveries::ensureConsumptionFilter(firm, selected->key, preparationFlagsOf(*selected), true);
        deliveries::ensureMaterialNeed(firm, selected->key, selected->Obtinere_PF, [] {
            return MessageBox::showWithDefault(QStringLiteral("Exista deja generat necesarul pentru aceasta iesire.\r\n"
                                                              "Generez din nou necesarul ?"),
                                               MessageBox::titleQuestion(), MessageBox::Icon::Question,
                                               MessageBox::Buttons::YesNoCancel, MessageBox::Answer::No)
                == MessageBox::Answer::Yes;
        });
        ui::WindowRegistry::instance().open(deliveries::MaterialNeedRequest{selected->key});
    } catch (const std::exception& e) {
        showListCommandError(e);
    }
}

// "Inchide Iesire": a fresh closing console for the selected delivery. A delivery it closes is
// shown closed in the list at once.
void Frm_Lista_Iesiri::closingConsole()
{
    const std::optional<deliveries::SelectedDelivery> selected = openDeliveryForConsumption();
    if (!selected)
        return;
    try {
        QWidget* opened = ui::WindowRegistry::instance().open(deliveries::ClosingConsoleRequest{*selected});
        if (auto* console = qobject_cast<Frm_Inchide_Livrare*>(opened))
            connect(console, &Frm_Inchide_Livrare::deliveryClosed, this, [this] { requery(); });
    } catch (const std::exception& e) {
        showListCommandError(e);
    }
}

// "Modifica Consum": the consumption rows of a closed delivery, after the warning that changing
// them changes the stock; an open delivery has none and nothing happens.
void Frm_Lista_Iesiri::consumptionLines()
{
    const std::optional<deliveries::SelectedDelivery> selected = requireSelection();
    if (!selected || !selected->Validat)
        return;
    if (MessageBox::showWithDefault(QStringLiteral("ATENTIE !!!\r\nStergerea sau modificarea presupune MODIFICAREA "
                                                   "STOCURILOR.\r\nContinuati ?"),
                                    QStringLiteral("DESCHIDERE IESIRE"), MessageBox::Icon::Error,
                                    MessageBox::Buttons::YesNoCancel, MessageBox::Answer::No)
        != MessageBox::Answer::Yes)
        return;
    try {
        ui::WindowRegistry::instance().open(deliveries::ConsumptionLinesRequest{selected->key});
    } catch (const std::exception& e) {
        showListCommandError(e);
    }
}

// "Deseuri -> IM4": the waste of a closed delivery into a new delivery.
void Frm_Lista_Iesiri::wasteDelivery()
{
    const std::optional<deliveries::SelectedDelivery> selected = requireSelection();
    if (!selected)
        return;
    const auto refuse = [&](const QString& reason) {
        MessageBox::show(selected->documentText() + QStringLiteral("\r\n") + reason, MessageBox::titleMessage(),
                         MessageBox::Icon::Warning);
    };
    if (!selected->Validat) {
        refuse(QStringLiteral("NU ESTE INCHIS, Nu se pot transforma deseurile in IM4"));
        return;
    }
    try {
        if (!deliveries::deliveryHasWaste(firmDatabase(), selected->key)) {
            refuse(QStringLiteral("NU ARE DESEURI"));
            return;
        }
        ui::WindowRegistry::instance().open(deliveries::WasteDeliveryRequest{selected->key});
    } catch (const std::exception& e) {
        showListCommandError(e);
    }
}

} // namespace tarvix
