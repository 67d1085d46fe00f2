#include "Frm_Lista_Intrari.h"
#include "core/DisplayFormat.h"

#include "entries/logic/CumulationModeRequest.h"
#include "entries/logic/DocumentRecalculationRequest.h"
#include "entries/logic/EntryEditorRequest.h"
#include "entries/logic/EntryListCommands.h"
#include "discharge/logic/DeclarationNumberingRequest.h"
#include "entries/logic/EntryListQuery.h"
#include "entries/logic/TaxLinesRequest.h"
#include "declarations/logic/SadRequests.h"
#include "declarations/logic/ValueDeclarationRequest.h"
#include "reports/logic/ReportPickerRequest.h"
#include "discharge/logic/ImportCustomsRequest.h"
#include "discharge/logic/TemporaryAdmissionRequest.h"
#include "stock/logic/ExemptionRequests.h"

#include "database/DbError.h"
#include "database/Dialect.h"
#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/DataGrid.h"
#include "widgets/Guarded.h"
#include "widgets/MessageBox.h"
#include "widgets/ShowError.h"
#include "widgets/WindowRegistry.h"

#include <QAction>
#include <QLocale>
#include <QPointer>

namespace tarvix {

namespace {

using ui::MessageBox;

const QString kNotYet = QStringLiteral("Fereastra acestei comenzi nu este inca disponibila");

ui::DocumentListWindow::Setup entryListSetup()
{
    const AppState& state = FirmWindow::session();
    ui::DocumentListWindow::Setup setup;
    setup.windowName = QStringLiteral("Frm_Lista_Intrari");
    setup.listName = QStringLiteral("ListaIntrari");
    setup.caption = QStringLiteral("Lista Intrari Materii Prime / Materiale / Produse Finite / Diverse marfuri");
    setup.columns = entries::entryListColumns();
    setup.documentOrder = entries::entryOrder();
    setup.declarationOrder = entries::entryDeclarationOrder();
    setup.keyFields = {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"), QStringLiteral("Cod_Magazie"),
                       QStringLiteral("Cod_Intrare")};
    setup.readErrorPrefix = QStringLiteral("Lista intrarilor nu a putut fi citita.\r\n");
    setup.firm = [] { return FirmWindow::firmDatabase(); };
    setup.common = [] { return FirmWindow::commonDatabase(); };
    setup.extra = ui::LayoutExtra{state.LayoutExtraWidth, state.LayoutExtraHeight};
    setup.sortHint = QStringLiteral("*) click pe capul coloanei pentru sortare dupa acea coloana");
    return setup;
}

// The error's number as the messages show it, and its description.
QString entryErrorNumber(const std::exception& e)
{
    const auto* dbError = dynamic_cast<const db::DbError*>(&e);
    return dbError ? dbError->nativeCode() : QString();
}

QString entryErrorDescription(const std::exception& e)
{
    const auto* dbError = dynamic_cast<const db::DbError*>(&e);
    return dbError ? dbError->message() : QString::fromUtf8(e.what());
}

} // namespace

Frm_Lista_Intrari::Frm_Lista_Intrari(QWidget* parent) : ui::DocumentListWindow(entryListSetup(), parent)
{
    const auto run = [this](void (Frm_Lista_Intrari::*command)()) { return [this, command] { (this->*command)(); }; };
    constexpr quint32 kGreen = 0x0080FF80;
    finishLayout({
        {QStringLiteral("CmdAdauga"), QStringLiteral("Adauga"), QStringLiteral("Adauga un document nou"),
         run(&Frm_Lista_Intrari::addEntry)},
        {QStringLiteral("CmdModificare"), QStringLiteral("Modificare"), QStringLiteral("Modifica documentul selectat"),
         run(&Frm_Lista_Intrari::modifyEntry)},
        {QStringLiteral("CmdVizualizare"), QStringLiteral("Vizualizare"), {}, run(&Frm_Lista_Intrari::viewEntry)},
        {QStringLiteral("CmdCalculeaza"),
         QStringLiteral("Reds. Costuri Transport"),
         {},
         ui::WindowRegistry::instance().canOpen<entries::DocumentRecalculationRequest>()
             ? run(&Frm_Lista_Intrari::addTransportCosts)
             : std::function<void()>(),
         0,
         kNotYet},
        {QStringLiteral("CmdTaxare"),
         QStringLiteral("Taxare"),
         {},
         ui::WindowRegistry::instance().canOpen<entries::TaxLinesRequest>() ? run(&Frm_Lista_Intrari::showTaxLines)
                                                                            : std::function<void()>(),
         0,
         kNotYet},
        {QStringLiteral("CmdRapoarte"), QStringLiteral("Rapoarte"), {}, run(&Frm_Lista_Intrari::openReports), kGreen},
        {QStringLiteral("Cmd_DVV"),
         QStringLiteral("DVV"),
         {},
         ui::WindowRegistry::instance().canOpen<declarations::ValueDeclarationRequest>()
             ? run(&Frm_Lista_Intrari::fillValueDeclaration)
             : std::function<void()>(),
         kGreen,
         kNotYet},
        {QStringLiteral("Cmd_AdmTMP"),
         QStringLiteral("Adm TMP"),
         {},
         ui::WindowRegistry::instance().canOpen<discharge::TemporaryAdmissionRequest>()
             ? run(&Frm_Lista_Intrari::requestTemporaryAdmission)
             : std::function<void()>(),
         kGreen,
         kNotYet},
        {QStringLiteral("Cmd_CerereIMP"),
         QStringLiteral("Cerere IMP"),
         {},
         ui::WindowRegistry::instance().canOpen<discharge::ImportCustomsRequest>()
             ? run(&Frm_Lista_Intrari::requestImport)
             : std::function<void()>(),
         kGreen,
         kNotYet},
        {QStringLiteral("CmdScutire"),
         QStringLiteral("Verifica Scutire"),
         {},
         ui::WindowRegistry::instance().canOpen<stock::ExemptionCheckRequest>() ? run(&Frm_Lista_Intrari::checkExemption)
                                                                                : std::function<void()>(),
         0x0000FFFF,
         kNotYet},
        {QStringLiteral("CmdSAD"),
         QStringLiteral("Generare SAD"),
         {},
         ui::WindowRegistry::instance().canOpen<declarations::ImportSadRequest>() ? run(&Frm_Lista_Intrari::generateSad)
                                                                                  : std::function<void()>(),
         0,
         kNotYet},
        {QStringLiteral("CmdDVNr"), QStringLiteral("Nr Decl. Vam."), {},
         ui::WindowRegistry::instance().canOpen<DeclarationNumberingRequest>() ? run(&Frm_Lista_Intrari::numberDeclaration)
                                                                               : std::function<void()>(),
         0, kNotYet},
        {QStringLiteral("CmdValidare"), QStringLiteral("Validare"), {}, run(&Frm_Lista_Intrari::validateEntry)},
        {QStringLiteral("CmdSterge"), QStringLiteral("Sterge"), {}, run(&Frm_Lista_Intrari::deleteEntry), 0x008080FF},
    });
    // The cumulation mode of the selected entry's declaration, offered on the list's menu.
    auto* cumulation = new QAction(QStringLiteral("Mod cumulare ..."), this);
    cumulation->setObjectName(QStringLiteral("ActModCumulare"));
    connect(cumulation, &QAction::triggered, this, &Frm_Lista_Intrari::chooseCumulationMode);
    grid()->addAction(cumulation);
    grid()->setContextMenuPolicy(Qt::ActionsContextMenu);
}

bool Frm_Lista_Intrari::apply(const Request& request)
{
    m_filter = request.filter;
    m_lastMode = EditorMode::Modify;
    return openList();
}

db::RecordSetOptions Frm_Lista_Intrari::listOptions(const db::Dialect& dialect,
                                                    const QList<db::RecordSetSortKey>& order) const
{
    return entries::entryListOptions(dialect, m_filter, order);
}

std::optional<entries::SelectedEntry> Frm_Lista_Intrari::selectedEntry() const
{
    if (!rows())
        return std::nullopt;
    return entries::selectedEntryAt(*rows(), rows()->position());
}

std::optional<entries::SelectedEntry> Frm_Lista_Intrari::requireSelection() const
{
    std::optional<entries::SelectedEntry> selected = selectedEntry();
    if (!selected)
        MessageBox::show(QStringLiteral("Selectati un document"), MessageBox::titleMessage(), MessageBox::Icon::Error);
    return selected;
}

bool Frm_Lista_Intrari::refusedAsValidated(const entries::SelectedEntry& entry) const
{
    if (!entry.Validat)
        return false;
    MessageBox::show(entry.documentText() + QStringLiteral("\r\nEste VALIDAT, nu se poate modifica"),
                     MessageBox::titleMessage(), MessageBox::Icon::Warning);
    return true;
}

void Frm_Lista_Intrari::closeOtherWindows()
{
    ui::WindowRegistry::instance().closeOtherForms(QStringLiteral("Frm_Meniu_Principal"), objectName());
}

// The editor always loads afresh: every other window closes first, an open editor included.
// The editor itself finds whether goods of the entry were consumed, shows the box that marks
// those lines and locks the fields that may no longer change.
void Frm_Lista_Intrari::addEntry()
{
    m_lastMode = EditorMode::Add;
    closeOtherWindows();
    ui::WindowRegistry::instance().open(entries::EntryEditorRequest{EditorMode::Add, db::EntryKey{}});
}

void Frm_Lista_Intrari::modifyEntry()
{
    m_lastMode = EditorMode::Modify;
    closeOtherWindows();
    const std::optional<entries::SelectedEntry> selected = requireSelection();
    if (!selected || refusedAsValidated(*selected))
        return;
    ui::WindowRegistry::instance().open(entries::EntryEditorRequest{EditorMode::Modify, selected->key});
}

void Frm_Lista_Intrari::viewEntry()
{
    m_lastMode = EditorMode::View;
    closeOtherWindows();
    const std::optional<entries::SelectedEntry> selected = requireSelection();
    if (selected)
        ui::WindowRegistry::instance().open(entries::EntryEditorRequest{EditorMode::View, selected->key});
}

void Frm_Lista_Intrari::deleteEntry()
{
    const std::optional<entries::SelectedEntry> selected = requireSelection();
    if (!selected || refusedAsValidated(*selected))
        return;
    const QString question = QStringLiteral("STERGETI ACEST DOCUMENT?\r\n") + selected->key.Document_Numar
        + QStringLiteral(" - ") + DisplayFormat::shortDate(selected->key.Document_Data);
    if (MessageBox::showWithDefault(question, MessageBox::titleMessage(), MessageBox::Icon::Warning,
                                    MessageBox::Buttons::YesNoCancel, MessageBox::Answer::No)
        != MessageBox::Answer::Yes)
        return;
    const db::Database& firm = firmDatabase();
    try {
        switch (entries::deleteEntry(firm, selected->key)) {
        case entries::EntryChange::Validated: {
            // Validated since the list read it.
            entries::SelectedEntry validated = *selected;
            validated.Validat = true;
            refusedAsValidated(validated);
            return;
        }
        case entries::EntryChange::Missing:
            MessageBox::show(selected->documentText() + QStringLiteral("\r\nNu mai exista."),
                             MessageBox::titleMessage(), MessageBox::Icon::Error);
            break;
        case entries::EntryChange::Done:
            break;
        }
    } catch (const std::exception& e) {
        ui::showDeleteRefusal(e, firm.dialect());
        return;
    }
    requery();
}

void Frm_Lista_Intrari::validateEntry()
{
    const std::optional<entries::SelectedEntry> selected = requireSelection();
    if (!selected || refusedAsValidated(*selected))
        return;
    const QString question = (selected->isImport() ? QStringLiteral("VALIDATI ACEST FEL DE INTRARE?")
                                                   : QStringLiteral("VALIDATI ACEST DOCUMENT?"))
        + QStringLiteral("\r\nDaca validati acest document, nu se mai poate modifica");
    if (MessageBox::showWithDefault(question, MessageBox::titleMessage(), MessageBox::Icon::Warning,
                                    MessageBox::Buttons::YesNoCancel, MessageBox::Answer::Yes)
        != MessageBox::Answer::Yes)
        return;
    try {
        entries::validateEntry(firmDatabase(), *selected);
    } catch (const std::exception& e) {
        MessageBox::show(QStringLiteral("Eroare: ") + entryErrorNumber(e) + QStringLiteral("\r\n")
                         + entryErrorDescription(e));
        return;
    }
    requery();
}

void Frm_Lista_Intrari::chooseCumulationMode()
{
    const std::optional<entries::SelectedEntry> selected = requireSelection();
    if (!selected)
        return;
    m_lastMode = EditorMode::Modify; // the flags change: the list reads them again when it is back
    ui::WindowRegistry::instance().open(entries::CumulationModeRequest{selected->group()});
}

void Frm_Lista_Intrari::addTransportCosts()
{
    // The additional costs come before the guards: a validated entry without them is told about
    // the costs.
    const std::optional<entries::SelectedEntry> current = selectedEntry();
    if (current && !current->CostSuplimentar) {
        MessageBox::show(QStringLiteral("Pentru a adauga costuri suplimentare de transport va rog bifati in antetul "
                                        "facturii COSTURI SUPLIMANTARE"),
                         QString(), MessageBox::Icon::Information);
        return;
    }
    const std::optional<entries::SelectedEntry> selected = requireSelection();
    if (!selected || refusedAsValidated(*selected))
        return;
    m_lastMode = EditorMode::Modify; // the values change: the list reads them again when it is back
    ui::WindowRegistry::instance().open(entries::DocumentRecalculationRequest{*selected});
}

void Frm_Lista_Intrari::numberDeclaration()
{
    const std::optional<entries::SelectedEntry> selected = requireSelection();
    if (!selected || selected->isDomestic())
        return;
    try {
        if (!selected->DV_Numar.trimmed().isEmpty() && selected->DV_Data.isValid()
            && entries::declarationConsumed(firmDatabase(), *selected)) {
            MessageBox::show(entries::consumedDeclarationRefusal(), QStringLiteral("Mesaj"), MessageBox::Icon::Error);
            return;
        }
    } catch (const std::exception& e) {
        ui::showError(e);
        return;
    }
    const auto optionalDate = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    DeclarationNumberingRequest request;
    request.use = DeclarationNumberingRequest::Use::EntryGroup;
    request.number = selected->DV_Numar;
    request.date = selected->DV_Data;
    request.group = selected->group();
    // The sixteen fields in the order entries::declarationFields() names them.
    request.declarationFields = {selected->Cod_Vama,      selected->Provenienta,    selected->Cod_Furnizor,
                                 selected->Fel_Import,    selected->Fel_Op,         selected->Regim,
                                 optionalDate(selected->Termen), selected->SG_Numar, optionalDate(selected->SG_Data),
                                 selected->Moneda,        selected->Doc_Transport,  selected->Incoterms_COD,
                                 selected->Incoterms_Loc, int(selected->CumulPeDoc), selected->CF_Garant,
                                 int(selected->RESTITUIRE_TOTALA)};
    m_lastMode = EditorMode::Modify; // the number changes: the list reads it again when it is back
    ui::WindowRegistry::instance().execModal(request);
}

void Frm_Lista_Intrari::showTaxLines()
{
    closeOtherWindows();
    const std::optional<entries::SelectedEntry> selected = requireSelection();
    if (!selected)
        return;
    // A validated entry shows its tax rows all the same, read-only.
    m_lastMode = refusedAsValidated(*selected) ? EditorMode::View : EditorMode::Modify;
    ui::WindowRegistry::instance().open(entries::TaxLinesRequest{m_lastMode, selected->key});
}

// "Generare SAD": the declaration window of the selected import entry's group, with the opener's
// presets; a domestic entry opens nothing.
void Frm_Lista_Intrari::generateSad()
{
    const std::optional<entries::SelectedEntry> selected = requireSelection();
    if (!selected || selected->isDomestic())
        return;
    bool consumed = false;
    if (!ui::guarded([&] { consumed = entries::declarationConsumed(firmDatabase(), *selected); }))
        return;
    declarations::ImportSadRequest request;
    request.group = selected->group();
    request.perDocument = selected->CumulPeDoc;
    request.Document_Numar = selected->key.Document_Numar;
    request.Document_Data = selected->key.Document_Data;
    request.Doc_Precedent = QStringLiteral("Z-952-") + selected->Doc_Transport;
    request.renumberShown = !consumed;
    ui::WindowRegistry::instance().open(request);
}

// "DVV": the customs value declaration of the selected entry's declaration group, filled and
// shown on its first page; a domestic entry opens nothing. The list stays open behind it.
void Frm_Lista_Intrari::fillValueDeclaration()
{
    const std::optional<entries::SelectedEntry> selected = requireSelection();
    if (!selected || selected->isDomestic())
        return;
    ui::WindowRegistry::instance().open(declarations::ValueDeclarationRequest{selected->group()});
}

void Frm_Lista_Intrari::openReports()
{
    const std::optional<entries::SelectedEntry> entry = selectedEntry();
    if (entry && entry->isImport()) {
        // Every one of the four is checked, each missing one with its column's caption.
        const QList<db::DocumentListColumn> columns = entries::entryListColumns();
        const auto caption = [&columns](const QString& field) {
            for (const db::DocumentListColumn& c : columns)
                if (c.field.compare(field, Qt::CaseInsensitive) == 0)
                    return c.caption;
            return field;
        };
        const QVariant date = entry->DV_Data.isValid() ? QVariant(entry->DV_Data) : QVariant();
        const QList<std::pair<QString, QVariant>> required = {{QStringLiteral("Moneda"), entry->Moneda},
                                                              {QStringLiteral("DV_Data"), date},
                                                              {QStringLiteral("Fel_Import"), entry->Fel_Import},
                                                              {QStringLiteral("Cod_Furnizor"), entry->Cod_Furnizor}};
        bool missing = false;
        for (const auto& [field, value] : required)
            missing = ui::CheckRequired(value, caption(field), ui::ShowRequiredMessage) || missing;
        if (missing)
            return;
    }
    const QPointer<Frm_Lista_Intrari> list(this);
    ui::WindowRegistry::instance().open(
        reports::EntryReportPickerRequest{[list]() -> std::optional<reports::PickerRow> {
            if (!list || !list->rows() || !list->selectedEntry())
                return std::nullopt;
            return reports::PickerRow::current(*list->rows());
        }});
}

// "Cerere IMP": the import request of the selected entry's declaration; it tests no selection
// (an empty list opens the request empty).
void Frm_Lista_Intrari::requestImport()
{
    ui::WindowRegistry::instance().open(discharge::ImportCustomsRequest{selectedEntry().value_or(entries::SelectedEntry{})});
}

void Frm_Lista_Intrari::checkExemption()
{
    const std::optional<entries::SelectedEntry> selected = requireSelection();
    if (!selected)
        return;
    ui::WindowRegistry::instance().open(stock::ExemptionCheckRequest{selected->group()});
}

// "Adm TMP": only a declaration under temporary admission (regime 53.. or 54..) needs the request.
void Frm_Lista_Intrari::requestTemporaryAdmission()
{
    const std::optional<entries::SelectedEntry> selected = requireSelection();
    if (!selected)
        return;
    if (!selected->Regim.startsWith(QLatin1String("53")) && !selected->Regim.startsWith(QLatin1String("54"))) {
        MessageBox::show(QStringLiteral("NU ESTE NECESAR"), MessageBox::titleMessage(), MessageBox::Icon::Information);
        return;
    }
    ui::WindowRegistry::instance().open(discharge::TemporaryAdmissionRequest{*selected});
}

} // namespace tarvix
