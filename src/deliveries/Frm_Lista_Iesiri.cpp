/*
 * Sets up the delivery list on top of the shared document list window and starts the commands that
 * work on the selected row. The setup supplies columns, orders, key fields and database access;
 * the constructor adds the row colours and the command column. apply() stores the filter, and
 * listOptions() turns it into the query options together with the chosen order. m_lastMode is
 * shared state: it decides whether the list reads its rows again when activated, so a command that
 * changes data must set it before opening its window.
 */
#include "Frm_Lista_Iesiri.h"

#include "declarations/logic/SadRequests.h"
#include "deliveries/logic/DeliveryListQuery.h"
#include "discharge/logic/DeclarationNumberingRequest.h"
#include "reports/logic/ReportPickerRequest.h"

#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QCloseEvent>
#include <QPointer>

namespace tarvix {

namespace {

constexpr quint32 kClosedRowText = 0x00FF0000; // blue
constexpr quint32 kOpenRowText = 0x00000000;

// A free function, because its result is an argument of the base constructor and no member of the
// window exists yet; it relies on FirmWindow's static access alone.
ui::DocumentListWindow::Setup deliveryListSetup()
{
    const AppState& state = FirmWindow::session();
    ui::DocumentListWindow::Setup setup;
    setup.windowName = QStringLiteral("Frm_Lista_Iesiri");
    setup.listName = QStringLiteral("ListaIesiri");
    setup.caption =
        QStringLiteral("Lista Iesirilor - Livrarilor   Materii Prime / Materiale / Produse Finite / Diverse marfuri");
    setup.columns = deliveries::deliveryListColumns();
    setup.documentOrder = deliveries::deliveryOrder();
    setup.declarationOrder = deliveries::declarationOrder();
    // These four fields together identify a row, so that the current delivery can be found again
    // after the rows are read anew. The document number alone would not separate two documents of
    // different dates or warehouses.
    setup.keyFields = {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"),
                       QStringLiteral("Cod_Magazie_Sursa"), QStringLiteral("Cod_Intrare_Sursa")};
    setup.readErrorPrefix = QStringLiteral("Lista iesirilor nu a putut fi citita.\r\n");
    // Passed as functions, so the database is asked for at each use and not fixed when the window
    // is built.
    setup.firm = [] { return FirmWindow::firmDatabase(); };
    setup.common = [] { return FirmWindow::commonDatabase(); };
    setup.extra = ui::LayoutExtra{state.LayoutExtraWidth, state.LayoutExtraHeight};
    return setup;
}

} // namespace

Frm_Lista_Iesiri::Frm_Lista_Iesiri(QWidget* parent) : ui::DocumentListWindow(deliveryListSetup(), parent)
{
    // Called by the grid for a row's look. The range test covers calls made before rows are read
    // or for a row beyond them, which get no style of their own.
    grid()->events().rowStyle = [this](int row) -> std::optional<ui::GridRowStyle> {
        const db::RecordSet* shown = rows();
        if (!shown || row < 0 || row >= shown->rowCount())
            return std::nullopt;
        // The column is found by name, so the colouring survives a change of column order. Null
        // and 0 count as open and give black; any other number, such as 1 or -1, gives blue.
        const QVariant closed = shown->value(row, shown->columnIndex(QStringLiteral("Validat")));
        ui::GridRowStyle style;
        style.foreColor = !closed.isNull() && closed.toInt() != 0 ? kClosedRowText : kOpenRowText;
        return style;
    };

    // The command column at the right edge, top to bottom; the buttons without an action wait
    // for the discharge and the reports.
    const auto run = [this](void (Frm_Lista_Iesiri::*command)()) { return [this, command] { (this->*command)(); }; };
    // The two canOpen() questions are asked once, while the list is built: a window registered
    // later does not give its button an action. An empty function stands for no action. The
    // optional last value is the button's colour, with red in the lowest byte.
    finishLayout({
        {QStringLiteral("CmdAdauga"), QStringLiteral("Adauga"), QStringLiteral("Adauga un document nou"),
         run(&Frm_Lista_Iesiri::addDelivery)},
        {QStringLiteral("CmdModificare"), QStringLiteral("Modificare"), QStringLiteral("Modifica documentul selectat"),
         run(&Frm_Lista_Iesiri::modifyDelivery)},
        {QStringLiteral("CmdVizualizare"), QStringLiteral("Vizualizare"), {}, run(&Frm_Lista_Iesiri::viewDelivery)},
        {QStringLiteral("CmdFiltruAntet"), QStringLiteral("Filtru Consum"), {}, run(&Frm_Lista_Iesiri::consumptionFilter), 0x00FFFFC0},
        {QStringLiteral("CmdNecesar"), QStringLiteral("Generare Necesar"), {}, run(&Frm_Lista_Iesiri::materialNeed), 0x00FFFFC0},
        {QStringLiteral("CmdInchide"), QStringLiteral("Inchide Iesire"), {}, run(&Frm_Lista_Iesiri::closingConsole), 0x008080FF},
        {QStringLiteral("CmdDVNr"), QStringLiteral("Nr Decl. Vam."), {},
         ui::WindowRegistry::instance().canOpen<DeclarationNumberingRequest>() ? run(&Frm_Lista_Iesiri::numberDeclaration)
                                                                               : std::function<void()>()},
        {QStringLiteral("CmdSAD"),
         QStringLiteral("Generare SAD"),
         {},
         ui::WindowRegistry::instance().canOpen<declarations::ExportSadRequest>() ? run(&Frm_Lista_Iesiri::generateSad)
                                                                                  : std::function<void()>()},
        {QStringLiteral("CmdRapoarte"), QStringLiteral("Rapoarte"), {}, run(&Frm_Lista_Iesiri::openReports), 0x0080FF80},
        {QStringLiteral("Cmd_Consum"), QStringLiteral("Modifica Consum"), {}, run(&Frm_Lista_Iesiri::consumptionLines), 0x00C0FFFF},
        {QStringLiteral("CmdDeschide"),
         QStringLiteral("Deschide"),
         {},
         run(&Frm_Lista_Iesiri::reopenDelivery),
         0x00C0FFFF},
        {QStringLiteral("CmdSterge"), QStringLiteral("Sterge"), {}, run(&Frm_Lista_Iesiri::deleteDelivery), 0x008080FF},
        {QStringLiteral("Cmd_Deseuri_IM4"), QStringLiteral("Deseuri -> IM4"), {}, run(&Frm_Lista_Iesiri::wasteDelivery)},
    });
}

// The filter must be in place before openList(), because listOptions() builds the query from it.
// Setting Modify drops a View left by an earlier use, so the list reads its rows again on
// activation.
bool Frm_Lista_Iesiri::apply(const Request& request)
{
    m_filter = request.filter;
    m_lastMode = EditorMode::Modify;
    return openList();
}

db::RecordSetOptions Frm_Lista_Iesiri::listOptions(const db::Dialect& dialect,
                                                   const QList<db::RecordSetSortKey>& order) const
{
    return deliveries::deliveryListOptions(dialect, m_filter, order);
}

// Works from the record set's current position, not from the grid, and gives nullopt while no rows
// have been read.
std::optional<deliveries::SelectedDelivery> Frm_Lista_Iesiri::selectedDelivery() const
{
    if (!rows())
        return std::nullopt;
    return deliveries::selectedDeliveryAt(*rows(), rows()->position());
}

// "Generare SAD": the export declaration window of the selected closed delivery's declaration.
void Frm_Lista_Iesiri::generateSad()
{
    const std::optional<deliveries::SelectedDelivery> selected = requireSelection();
    if (!selected)
        return;
    // The declaration is looked up by number, date and customs office, so a missing number or an
    // invalid date stops here. CheckRequired is told to stay silent because one message covers
    // both cases.
    if (ui::CheckRequired(selected->DV_Numar, QString(), ui::NoRequiredMessage) || !selected->DV_Data.isValid()) {
        ui::MessageBox::show(QStringLiteral("Introduceti un numar fictiv de declaratie vamala"),
                             ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Error);
        return;
    }
    // Tested after the number, so an open delivery without a number gets the message about the
    // number first.
    if (!selected->Validat) {
        ui::MessageBox::show(selected->documentText() + QStringLiteral("\r\nNU Este VALIDAT, nu se poate genera fisier SAD"),
                             ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Warning);
        return;
    }
    ui::WindowRegistry::instance().open(
        declarations::ExportSadRequest{{selected->DV_Numar, selected->DV_Data, selected->Cod_Vama}});
}

void Frm_Lista_Iesiri::numberDeclaration()
{
    // Unlike the editors, the dialog gets its values copied from the row; with nothing selected
    // the request is not built at all.
    const std::optional<deliveries::SelectedDelivery> selected = selectedDelivery();
    if (!selected) {
        ui::MessageBox::show(QStringLiteral("Selectati un document"), ui::MessageBox::titleMessage(),
                             ui::MessageBox::Icon::Error);
        return;
    }
    DeclarationNumberingRequest request;
    request.use = DeclarationNumberingRequest::Use::Delivery;
    request.number = selected->DV_Numar;
    request.date = selected->DV_Data;
    request.delivery = selected->key;
    m_lastMode = EditorMode::Modify; // the number changes: the list reads it again when it is back
    // The dialog is modal, so the list may be activated as soon as it ends; the mode has to be set
    // before this call, or a View from an earlier command would keep the old number on show.
    ui::WindowRegistry::instance().execModal(request);
}

void Frm_Lista_Iesiri::openReports()
{
    // The picker calls the function below long after this method has returned. The guarded pointer
    // turns null if the list is destroyed, where a captured this would dangle.
    const QPointer<Frm_Lista_Iesiri> list(this);
    ui::WindowRegistry::instance().open(
        reports::DeliveryReportPickerRequest{[list]() -> std::optional<reports::PickerRow> {
            // The order matters: the list must exist before its rows are asked for, and rows must
            // exist before a selection. With any of them absent the picker gets no row.
            if (!list || !list->rows() || !list->selectedDelivery())
                return std::nullopt;
            return reports::PickerRow::current(*list->rows());
        }});
}

void Frm_Lista_Iesiri::closeEvent(QCloseEvent* event)
{
    // The picker goes first, while the rows it reads still exist; the base class then handles the
    // closing itself.
    ui::WindowRegistry::instance().unload(QString::fromLatin1(reports::DeliveryReportPickerRequest::window));
    ui::DocumentListWindow::closeEvent(event);
}

} // namespace tarvix
