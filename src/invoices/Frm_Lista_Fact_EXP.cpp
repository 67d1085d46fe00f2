/*
 * Lists the export invoices and runs the commands on the selected one, while the base window does
 * the reading and layout from the setup given here. A command takes its key from the list's
 * current row. That row may be out of date, so modifying and deleting first ask the database
 * whether the invoice still exists and is open. Closing and deleting read the list again once they
 * succeed, and an invoice found missing does so too.
 */
#include "Frm_Lista_Fact_EXP.h"

#include "invoices/logic/ExportInvoiceRecords.h"
#include "invoices/logic/InvoiceLinesReport.h"

#include "core/DisplayFormat.h"
#include "database/DbError.h"
#include "database/Dialect.h"
#include "session/AppState.h"
#include "widgets/MessageBox.h"
#include "widgets/ShowError.h"
#include "widgets/WindowRegistry.h"

#include <QCloseEvent>
#include <QPointer>

namespace tarvix {

namespace {

using ui::MessageBox;

const QString kReportPicker = QString::fromLatin1(invoices::ExportReportPickerRequest::window);

// Runs before the base class is constructed, so it can use no member of the window. The two
// databases are passed as functions and asked for when needed, while the extra width and height
// are copied once, at construction.
ui::DocumentListWindow::Setup invoiceListSetup()
{
    const AppState& state = FirmWindow::session();
    ui::DocumentListWindow::Setup setup;
    setup.windowName = QStringLiteral("Frm_Lista_Fact_EXP");
    setup.listName = QStringLiteral("ListaFactEXP");
    setup.caption = QStringLiteral("Lista FACTURILOR DE EXPORT");
    setup.columns = invoices::invoiceListColumns();
    setup.documentOrder = invoices::invoiceDocumentOrder();
    setup.declarationOrder = invoices::invoiceDeclarationOrder();
    // Number and date together identify an invoice, as in ExportInvoiceKey: number 12 may occur
    // under two dates and means two documents.
    setup.keyFields = {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data")};
    setup.readErrorPrefix = QStringLiteral("Lista facturilor nu a putut fi citita.\r\n");
    setup.firm = [] { return FirmWindow::firmDatabase(); };
    setup.common = [] { return FirmWindow::commonDatabase(); };
    setup.extra = ui::LayoutExtra{state.LayoutExtraWidth, state.LayoutExtraHeight};
    return setup;
}

QString invoiceText(const db::ExportInvoiceKey& key)
{
    return QStringLiteral("Acest document : ") + key.Document_Numar + QStringLiteral(" / ")
        + DisplayFormat::shortDate(key.Document_Data);
}

// "Eroare:", the error's number, CR LF and its text, as the invoice commands report a failure.
void showCommandError(const std::exception& e)
{
    // Only a database error carries a number; for any other exception "Eroare:" stands alone on
    // the first line and the text follows on the second.
    const auto* dbError = dynamic_cast<const db::DbError*>(&e);
    MessageBox::show(QStringLiteral("Eroare:") + (dbError ? dbError->nativeCode() : QString()) + QStringLiteral("\r\n")
                         + ui::errorText(e),
                     MessageBox::titleMessage(), MessageBox::Icon::Error);
}

} // namespace

Frm_Lista_Fact_EXP::Frm_Lista_Fact_EXP(QWidget* parent) : ui::DocumentListWindow(invoiceListSetup(), parent)
{
    // Turns a member function into a command without parameters, bound to this window.
    const auto run = [this](void (Frm_Lista_Fact_EXP::*command)()) { return [this, command] { (this->*command)(); }; };
    // Stays empty when the report picker cannot be opened, and "Rapoarte" is then handed to
    // finishLayout() without a command.
    std::function<void()> reports;
    if (ui::WindowRegistry::instance().canOpen<invoices::ExportReportPickerRequest>())
        reports = run(&Frm_Lista_Fact_EXP::openReports);
    finishLayout({
        {QStringLiteral("CmdAdauga"), QStringLiteral("Adauga"), QStringLiteral("Adauga un document nou"),
         run(&Frm_Lista_Fact_EXP::addInvoice)},
        {QStringLiteral("CmdModificare"), QStringLiteral("Modificare"), QStringLiteral("Modifica documentul selectat"),
         run(&Frm_Lista_Fact_EXP::modifyInvoice)},
        {QStringLiteral("CmdVizualizare"), QStringLiteral("Vizualizare"), {}, run(&Frm_Lista_Fact_EXP::viewInvoice)},
        {QStringLiteral("CmdInchide"), QStringLiteral("Inchide Factura"), {}, run(&Frm_Lista_Fact_EXP::closeInvoice),
         0x008080FF},
        {QStringLiteral("CmdRapoarte"), QStringLiteral("Rapoarte"), {}, reports, 0x0080FF80},
        {QStringLiteral("CmdSterge"), QStringLiteral("Sterge"), {}, run(&Frm_Lista_Fact_EXP::deleteInvoice), 0x008080FF},
    });
}

bool Frm_Lista_Fact_EXP::apply(const Request&)
{
    m_lastMode = EditorMode::Modify;
    return openList();
}

db::RecordSetOptions Frm_Lista_Fact_EXP::listOptions(const db::Dialect&, const QList<db::RecordSetSortKey>& order) const
{
    return invoices::invoiceListOptions(order);
}

// The key of the row at the list's position, or nothing while no rows have been read.
std::optional<db::ExportInvoiceKey> Frm_Lista_Fact_EXP::selectedInvoice() const
{
    if (!rows())
        return std::nullopt;
    return invoices::invoiceKeyAt(*rows(), rows()->position());
}

std::optional<db::ExportInvoiceKey> Frm_Lista_Fact_EXP::requireSelection()
{
    std::optional<db::ExportInvoiceKey> selected = selectedInvoice();
    if (!selected)
        MessageBox::show(QStringLiteral("Selectati un document"), MessageBox::titleMessage(), MessageBox::Icon::Error);
    return selected;
}

void Frm_Lista_Fact_EXP::refuseClosed(const db::ExportInvoiceKey& key)
{
    MessageBox::show(invoiceText(key) + QStringLiteral("\r\nEste VALIDAT, nu se poate modifica"),
                     MessageBox::titleMessage(), MessageBox::Icon::Warning);
}

// Reads the list again after the message, since it still shows a row the database no longer has.
void Frm_Lista_Fact_EXP::refuseMissing(const db::ExportInvoiceKey& key)
{
    MessageBox::show(invoiceText(key) + QStringLiteral("\r\nNu mai exista."), MessageBox::titleMessage(),
                     MessageBox::Icon::Error);
    requery();
}

// Gives a key only for an invoice that is selected, present and open; otherwise the user has
// already been told why, and callers just stop.
std::optional<db::ExportInvoiceKey> Frm_Lista_Fact_EXP::requireOpenInvoice()
{
    const std::optional<db::ExportInvoiceKey> selected = requireSelection();
    if (!selected)
        return std::nullopt;
    // Three answers in one value: empty means the invoice is gone, true that it is closed, false
    // that it may be changed. Testing the optional itself must therefore come before testing its
    // content.
    std::optional<bool> closed;
    try {
        closed = invoices::invoiceClosed(firmDatabase(), *selected);
    } catch (const std::exception& e) {
        showCommandError(e);
        return std::nullopt;
    }
    if (!closed) {
        refuseMissing(*selected);
        return std::nullopt;
    }
    if (*closed) {
        refuseClosed(*selected);
        return std::nullopt;
    }
    return selected;
}

// Passes the names of the main menu and of this list; the callers go on using the list after the
// call.
void Frm_Lista_Fact_EXP::closeOtherWindows()
{
    ui::WindowRegistry::instance().closeOtherForms(QStringLiteral("Frm_Meniu_Principal"), objectName());
}

void Frm_Lista_Fact_EXP::addInvoice()
{
    m_lastMode = EditorMode::Add;
    closeOtherWindows();
    ui::WindowRegistry::instance().open(invoices::InvoiceModelPickerRequest{});
}

// The other windows are closed before the selection is checked, so they are gone even when the
// invoice is then refused.
void Frm_Lista_Fact_EXP::modifyInvoice()
{
    m_lastMode = EditorMode::Modify;
    closeOtherWindows();
    if (const std::optional<db::ExportInvoiceKey> selected = requireOpenInvoice())
        ui::WindowRegistry::instance().open(invoices::ExportInvoiceHeaderRequest{EditorMode::Modify, *selected, {}});
}

// Needs a selection only, so a closed invoice can be viewed though it cannot be modified.
void Frm_Lista_Fact_EXP::viewInvoice()
{
    m_lastMode = EditorMode::View;
    closeOtherWindows();
    if (const std::optional<db::ExportInvoiceKey> selected = requireSelection())
        ui::WindowRegistry::instance().open(invoices::ExportInvoiceHeaderRequest{EditorMode::View, *selected, {}});
}

// "Inchide Factura": closes the invoice at once, without a question, and shows the list as it
// now stands.
void Frm_Lista_Fact_EXP::closeInvoice()
{
    const std::optional<db::ExportInvoiceKey> selected = requireSelection();
    if (!selected)
        return;
    try {
        // No check beforehand: the result of the change itself tells whether the invoice was
        // already closed or missing. The namespace is required, as the plain name would mean this
        // member function.
        switch (invoices::closeInvoice(firmDatabase(), *selected)) {
        case invoices::InvoiceChange::Closed:
            refuseClosed(*selected);
            return;
        case invoices::InvoiceChange::Missing:
            refuseMissing(*selected);
            return;
        case invoices::InvoiceChange::Done:
            break;
        }
    } catch (const std::exception& e) {
        showCommandError(e);
        return;
    }
    // Outside the try, so a failure while reading the list is not reported as a failure to close
    // the invoice.
    requery();
}

// "Sterge": after the question, the invoice goes with its lines and leaves the list at once.
void Frm_Lista_Fact_EXP::deleteInvoice()
{
    const std::optional<db::ExportInvoiceKey> selected = requireOpenInvoice();
    if (!selected)
        return;
    const QString question = QStringLiteral("STERGETI ACEST DOCUMENT?\r\n") + selected->Document_Numar
        + QStringLiteral(" - ") + DisplayFormat::shortDate(selected->Document_Data);
    // "No" is the default answer, and Cancel counts the same: anything but Yes keeps the invoice.
    if (MessageBox::showWithDefault(question, MessageBox::titleMessage(), MessageBox::Icon::Warning,
                                    MessageBox::Buttons::YesNoCancel, MessageBox::Answer::No)
        != MessageBox::Answer::Yes)
        return;
    // Kept outside the try because the catch needs its dialect to report the refusal.
    const db::Database firm = firmDatabase();
    try {
        // The state is judged again here, since the invoice may have been closed or removed while
        // the question was on screen.
        switch (invoices::deleteInvoice(firm, *selected)) {
        case invoices::InvoiceChange::Closed:
            refuseClosed(*selected); // closed since it was asked
            return;
        case invoices::InvoiceChange::Missing:
            refuseMissing(*selected);
            return;
        case invoices::InvoiceChange::Done:
            break;
        }
    } catch (const std::exception& e) {
        ui::showDeleteRefusal(e, firm.dialect());
        return;
    }
    requery();
}

// "Rapoarte": the report picker, reading this list's current invoice when a report runs.
void Frm_Lista_Fact_EXP::openReports()
{
    // The picker keeps this function and may call it after the list is gone; the QPointer turns
    // null then, where a captured this would dangle.
    const QPointer<Frm_Lista_Fact_EXP> list(this);
    ui::WindowRegistry::instance().open(
        invoices::ExportReportPickerRequest{[list]() -> std::optional<reports::PickerRow> {
            // Evaluated at each call, not when the picker opens: opened on the third row and run
            // after moving to the fifth, a report gets the fifth. A list that is gone, unread or
            // without a selected invoice gives no row.
            if (!list || !list->rows() || !list->selectedInvoice())
                return std::nullopt;
            return reports::PickerRow::current(*list->rows());
        }});
}

void Frm_Lista_Fact_EXP::closeEvent(QCloseEvent* event)
{
    // The picker takes its row from this list, so it is unloaded before the list itself closes.
    ui::WindowRegistry::instance().unload(kReportPicker);
    ui::DocumentListWindow::closeEvent(event);
}

} // namespace tarvix
