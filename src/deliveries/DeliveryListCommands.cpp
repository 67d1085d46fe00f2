// The document commands of the delivery list: add, modify, view, delete and reopen.
#include "Frm_Lista_Iesiri.h"
#include "core/DisplayFormat.h"

#include "deliveries/logic/DeliveryDocumentCommands.h"
#include "deliveries/logic/DeliveryEditorRequest.h"

#include "database/DbError.h"
#include "database/Dialect.h"
#include "widgets/MessageBox.h"
#include "widgets/ShowError.h"
#include "widgets/WindowRegistry.h"

#include <QLocale>

namespace tarvix {

namespace {

using ui::MessageBox;

QString shortDate(const QDate& date)
{
    return DisplayFormat::shortDate(date);
}

// Tells the user that the delivery is closed, with the given reason on the second line. It only
// informs: the caller decides whether to stop, as deleteDelivery does, or to go on, as
// modifyDelivery does.
void refuseClosed(const deliveries::SelectedDelivery& delivery, const QString& reason)
{
    MessageBox::show(delivery.documentText() + QStringLiteral("\r\n") + reason, MessageBox::titleMessage(),
                     MessageBox::Icon::Warning);
}

QString errorNumber(const db::DbError& e)
{
    return e.nativeCode();
}

} // namespace

// The editor always loads afresh: every other window closes first, an open editor included.
// The editor locks (view, a closed delivery) and hides (a closed delivery) its own controls
// by the mode it is given.
void Frm_Lista_Iesiri::openEditor(EditorMode mode, const db::DeliveryKey& key)
{
    ui::WindowRegistry::instance().open(deliveries::DeliveryEditorRequest{mode, key});
}

// Spares two windows, the main menu and this list, which names itself through objectName(). The
// list must stay open because the commands still read its selection afterwards.
void Frm_Lista_Iesiri::closeOtherWindows()
{
    ui::WindowRegistry::instance().closeOtherForms(QStringLiteral("Frm_Meniu_Principal"), objectName());
}

// The empty key stands for a delivery that has no number yet. No selection is needed, so this
// command cannot be refused here.
void Frm_Lista_Iesiri::addDelivery()
{
    m_lastMode = EditorMode::Add;
    closeOtherWindows();
    openEditor(EditorMode::Add, db::DeliveryKey{});
}

// m_lastMode is set to Modify on each call, so a ModifyClosed left by an earlier closed delivery
// does not carry over to an open one. The other windows close before the selection is checked, so
// they are gone even when nothing is selected.
void Frm_Lista_Iesiri::modifyDelivery()
{
    m_lastMode = EditorMode::Modify;
    closeOtherWindows();
    const std::optional<deliveries::SelectedDelivery> selected = requireSelection();
    if (!selected)
        return;
    if (selected->Validat) {
        // A closed delivery opens all the same, in the mode that keeps what its closing used.
        refuseClosed(*selected, QStringLiteral("Este VALIDAT, nu se pot sterge inregistrari"));
        m_lastMode = EditorMode::ModifyClosed;
    }
    // Passes m_lastMode and not a fixed mode, because the branch above may have turned it into
    // ModifyClosed.
    openEditor(m_lastMode, selected->key);
}

// Validat is not looked at here: open and closed deliveries are viewed in the same mode.
void Frm_Lista_Iesiri::viewDelivery()
{
    m_lastMode = EditorMode::View;
    closeOtherWindows();
    const std::optional<deliveries::SelectedDelivery> selected = requireSelection();
    if (selected)
        openEditor(EditorMode::View, selected->key);
}

// Shared by the commands that act on an existing delivery. An empty result means the user has
// already been told, so callers just return without a message of their own.
std::optional<deliveries::SelectedDelivery> Frm_Lista_Iesiri::requireSelection()
{
    std::optional<deliveries::SelectedDelivery> selected = selectedDelivery();
    if (!selected)
        MessageBox::show(QStringLiteral("Selectati un document"), MessageBox::titleMessage(), MessageBox::Icon::Error);
    return selected;
}

// Closing is checked twice: first on the row as the list read it, which spares the user a
// pointless question, then through the result of the deletion, since the delivery may have changed
// in between.
void Frm_Lista_Iesiri::deleteDelivery()
{
    const std::optional<deliveries::SelectedDelivery> selected = requireSelection();
    if (!selected)
        return;
    const QString closedReason = QStringLiteral("Este VALIDAT, nu se poate modifica");
    if (selected->Validat) {
        refuseClosed(*selected, closedReason);
        return;
    }
    const QString question = QStringLiteral("STERGETI ACEST DOCUMENT?\r\n") + selected->key.Document_Numar
        + QStringLiteral(" - ") + shortDate(selected->key.Document_Data);
    // No is the default button, and No and Cancel both leave the delivery alone.
    if (MessageBox::showWithDefault(question, MessageBox::titleMessage(), MessageBox::Icon::Warning,
                                    MessageBox::Buttons::YesNoCancel, MessageBox::Answer::No)
        != MessageBox::Answer::Yes)
        return;
    // Bound outside the try block because the handler needs the dialect of the same database to
    // word the refusal.
    const db::Database& firm = firmDatabase();
    try {
        switch (deliveries::deleteDelivery(firm, selected->key)) {
        case deliveries::DeliveryChange::Closed:
            // Closed since the list read it.
            refuseClosed(*selected, closedReason);
            break;
        // The delivery was still in the list but is no longer in the database.
        case deliveries::DeliveryChange::Missing:
            MessageBox::show(selected->documentText() + QStringLiteral("\r\nNu mai exista."),
                             MessageBox::titleMessage(), MessageBox::Icon::Error);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        ui::showDeleteRefusal(e, firm.dialect());
        return;
    }
    // Reached after a deletion and also after the Closed and Missing results, since in those two
    // cases the list shows an outdated state. Only an exception skips it.
    requery();
}

// Does nothing, without a message, for a delivery that is not closed. Otherwise it asks two
// questions, and only the first can stop the reopening.
void Frm_Lista_Iesiri::reopenDelivery()
{
    const std::optional<deliveries::SelectedDelivery> selected = requireSelection();
    if (!selected || !selected->Validat)
        return;
    const QString warning =
        QStringLiteral("ATENTIE !!!\r\nDeschiderea unei iesiri presupune adaugarea consumurilor.\r\n"
                       "SE VOR MODIFICA STOCURILE !!!\r\nContinuati ?");
    if (MessageBox::showWithDefault(warning, QStringLiteral("DESCHIDERE IESIRE"), MessageBox::Icon::Error,
                                    MessageBox::Buttons::YesNoCancel, MessageBox::Answer::No)
        != MessageBox::Answer::Yes)
        return;
    // Both answers are taken before anything is written, so that the reopening and the need's
    // removal land together or not at all.
    const bool deleteNeed = MessageBox::showWithDefault(QStringLiteral("Sterg si Necesarul de materiale ?"),
                                                        QStringLiteral("Raspundeti"), MessageBox::Icon::Question,
                                                        MessageBox::Buttons::YesNoCancel, MessageBox::Answer::Yes)
        == MessageBox::Answer::Yes;
    // Only Yes to the second question sets deleteNeed; No and Cancel both reopen the delivery and
    // keep the need.
    try {
        deliveries::reopenDelivery(firmDatabase(), selected->key, deleteNeed);
    } catch (const std::exception& e) {
        // Only a database error carries a native code. For other exceptions the number stays blank
        // and the text comes from what().
        const auto* dbError = dynamic_cast<const db::DbError*>(&e);
        MessageBox::show(QStringLiteral("Eroare: ") + (dbError ? errorNumber(*dbError) : QString())
                             + QStringLiteral("\r\n") + (dbError ? dbError->message() : QString::fromUtf8(e.what())),
                         MessageBox::programTitle());
        return;
    }
    requery();
}

} // namespace tarvix
