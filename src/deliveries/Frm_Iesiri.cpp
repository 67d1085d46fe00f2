#include "Frm_Iesiri.h"
#include "core/DisplayFormat.h"

#include "DeliveryHeaderPanel.h"
#include "DeliveryLinesGrid.h"

#include "deliveries/logic/DeliveryColumns.h"
#include "deliveries/logic/DeliveryProcedures.h"

#include "session/AppState.h"
#include "startup/GridSettings.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/DocumentEditorLayout.h"
#include "widgets/ExcelExport.h"
#include "widgets/GridLayoutFile.h"
#include "widgets/Guarded.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/PrintGridPreview.h"
#include "widgets/ShowError.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

namespace tarvix {

namespace {

using DH = deliveries::DeliveryHeader::Column;

const QString kDeliveryCaption = QStringLiteral("Iesiri // Consumuri");

QString deliveryKeyText(const db::DeliveryKey& key)
{
    return key.Document_Numar + QStringLiteral(" din ")
        + DisplayFormat::shortDate(key.Document_Data) + QStringLiteral(" (magazia ")
        + key.Cod_Magazie_Sursa + QStringLiteral(", fel marfa ") + key.Cod_Intrare_Sursa + QStringLiteral(")");
}

bool headerFlag(const db::RecordSet& header, int field)
{
    if (header.position() < 0 || header.position() >= header.rowCount())
        return false;
    const auto number = Decimal::fromVariant(header.value(field));
    return number && !number->isZero();
}

} // namespace

Frm_Iesiri::Frm_Iesiri(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_Iesiri"));
    setWindowTitle(kDeliveryCaption);
    resize(ui::twips(12090), ui::twips(7845));
    m_header = new DeliveryHeaderPanel(this);
    DeliveryLinesGrid::Context context;
    context.header = m_header;
    context.mode = [this] { return m_mode; };
    context.saveHeader = [this] { return saveHeader(); };
    context.message = [this](const QString& text) { m_message->setText(text); };
    m_lines = new DeliveryLinesGrid(this, std::move(context));
    connect(m_lines, &DeliveryLinesGrid::linesChanged, this, &Frm_Iesiri::refreshFooters);
    m_message = ui::placeTwips(new QLabel(this), QStringLiteral("Lbl_Mesaj"), 120, 7980, 11655, 255);

    const struct {
        const char* name;
        const char* caption;
        int left, width;
    } buttons[] = {
        {"CmdUpdate", "Retine Modificari", 120, 1695},
        {"CmdRefresh", "Refresh", 1935, 1335},
        {"Cmd_Excel", "Transfera Excel", 3390, 1455},
        {"CmdPrint", "Tipareste", 4965, 1215},
    };
    QList<ui::CommandButton*> made;
    for (const auto& b : buttons)
        made << ui::placeTwips(new ui::CommandButton(QString::fromLatin1(b.caption), this), QString::fromLatin1(b.name),
                               b.left, 3720, b.width, 375);
    connect(made[0], &ui::CommandButton::clicked, this, [this] { saveHeader(); });
    connect(made[1], &ui::CommandButton::clicked, this, &Frm_Iesiri::refresh);
    connect(made[2], &ui::CommandButton::clicked, this, &Frm_Iesiri::exportLines);
    connect(made[3], &ui::CommandButton::clicked, this, &Frm_Iesiri::print);

    const AppState& state = AppState::instance();
    ui::setUpDocumentEditor(this, {state.LayoutExtraWidth, state.LayoutExtraHeight}, m_lines->grid(), m_message,
                            {QStringLiteral("IMP_Combo_VamaIntrare")});
}

Frm_Iesiri::~Frm_Iesiri()
{
    release();
}

bool Frm_Iesiri::apply(const Request& request)
{
    m_mode = request.mode;
    const db::DeliveryKey key = m_mode == EditorMode::Add ? db::DeliveryKey{} : request.key;
    if (!openRecords(key))
        return false;
    db::RecordSet& header = *m_records.header;
    const bool found = header.position() >= 0 && header.position() < header.rowCount();
    if (m_mode != EditorMode::Add && !found) {
        ui::MessageBox::show(QStringLiteral("Iesirea nu mai exista: ") + deliveryKeyText(key),
                             ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Error);
        return false;
    }
    if (m_mode == EditorMode::Add) {
        header.addNew();
        for (const auto& [field, value] : deliveries::newDeliveryFlags())
            header.setValue(field, value);
    }
    showHeader();
    m_lines->setUp();
    ui::GridLayoutFile::restore(objectName(), *m_lines->grid());
    refreshFooters();

    m_consumed = false;
    if (m_mode != EditorMode::Add)
        ui::silently([&] { m_consumed = deliveries::deliveryConsumed(AppState::instance().FirmConnection, key); });
    if (m_mode == EditorMode::View || m_mode == EditorMode::ModifyClosed)
        m_header->lockMainFields(m_mode == EditorMode::ModifyClosed);
    setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

bool Frm_Iesiri::openRecords(const db::DeliveryKey& key)
{
    m_lines->bind(nullptr);
    m_records = {};
    m_unsaved = false;
    try {
        m_records = deliveries::DeliveryRecords::open(AppState::instance().FirmConnection, key, m_mode);
    } catch (const std::exception& e) {
        ui::showError(e);
        return false;
    }
    m_lines->bind(m_records.lines.get());
    return true;
}

// The code lists (the operation kinds of the row's kind of operation) and the row's values.
void Frm_Iesiri::showHeader()
{
    const db::RecordSet* header = m_records.header.get();
    m_header->fillLists(header && headerFlag(*header, DH::OpVamala));
    if (header)
        m_header->show(*header);
}

bool Frm_Iesiri::refusedInViewMode() const
{
    if (m_mode != EditorMode::View)
        return false;
    ui::MessageBox::show(QStringLiteral("Doar Vizualizare"), ui::MessageBox::titleMessage(),
                         ui::MessageBox::Icon::Error);
    return true;
}

bool Frm_Iesiri::saveHeader()
{
    if (refusedInViewMode() || !m_records.header)
        return false;
    db::RecordSet& header = *m_records.header;
    if (header.position() < 0 || header.position() >= header.rowCount())
        return false; // no row was read: there is nothing to store
    if (!m_lines->grid()->commitEdits())
        return false;
    bool changed = false;
    const QString refusal = m_header->write(header, changed);
    m_unsaved = m_unsaved || changed;
    if (!refusal.isEmpty()) { // nothing was written into the row
        ui::MessageBox::show(refusal, ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Error);
        return false;
    }
    const std::optional<db::DeliveryKey> stored = deliveries::DeliveryRecords::storedKey(header);
    const db::DeliveryKey typed = deliveries::DeliveryRecords::currentKey(header);
    const db::Database firm = AppState::instance().FirmConnection;
    if (!stored || !(*stored == typed)) {
        QString refused;
        if (stored && m_consumed)
            refused = QStringLiteral("Aceasta iesire are consumuri: numarul, data, magazia si felul marfii nu se pot "
                                     "modifica");
        else if (bool exists = false; ui::silently([&] { exists = deliveries::deliverySaved(firm, typed); }) && exists)
            refused = QStringLiteral("Exista deja documentul ") + deliveryKeyText(typed);
        if (!refused.isEmpty()) {
            ui::MessageBox::show(refused, ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Error);
            return false;
        }
    }
    try {
        header.update();
    } catch (const std::exception& e) {
        ui::MessageBox::show(ui::numberedErrorText(e), QString(), ui::MessageBox::Icon::None);
        return false;
    }
    m_unsaved = false;
    // A new or re-keyed header: its lines are read under the key now stored.
    if (!stored || !(*stored == typed)) {
        if (!openRecords(typed))
            return false;
        m_header->show(*m_records.header);
    }
    m_lines->setUp();
    refreshFooters();
    return true;
}

db::DeliveryKey Frm_Iesiri::keyShown() const
{
    db::DeliveryKey key;
    key.Document_Numar = m_header->text(QStringLiteral("GEN_TXT_DocumentNumar"))->text();
    key.Document_Data = m_header->documentDate();
    key.Cod_Magazie_Sursa = m_header->combo(QStringLiteral("GEN_Combo_CodMagazie"))->value().toString();
    key.Cod_Intrare_Sursa = m_header->combo(QStringLiteral("GEN_Combo_CodIntrare"))->value().toString();
    return key;
}

void Frm_Iesiri::refresh()
{
    if (refusedInViewMode())
        return;
    const auto answer = ui::MessageBox::show(
        QStringLiteral("Doar daca ati modificat:Numar, Data, Magazia, Fel Marfa\r\nContinuati ?"),
        ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Question, ui::MessageBox::Buttons::YesNoCancel);
    if (answer == ui::MessageBox::Answer::Yes && openRecords(keyShown()))
        m_lines->setUp();
    showHeader();
    refreshFooters();
}

void Frm_Iesiri::refreshFooters()
{
    deliveries::DeliveryRecords::Totals totals;
    ui::silently([&] { totals = m_records.totals(); });
    m_lines->refreshFooters(totals);
}

void Frm_Iesiri::exportLines()
{
    if (const db::RecordSet* lines = m_records.lines.get())
        ui::silently([&] { ui::ExportToExcel(*lines, this); });
}

// The lines as the grid shows them under the document's number and date.
void Frm_Iesiri::print()
{
    const QString number = m_header->text(QStringLiteral("GEN_TXT_DocumentNumar"))->text();
    const QString date = m_header->text(QStringLiteral("GEN_TXT_DocumentData"))->text();
    const QString page = QStringLiteral("Document: ") + (number.isEmpty() ? QStringLiteral("xxx") : number)
        + QStringLiteral(" din: ") + (date.isEmpty() ? QStringLiteral("XXX") : date);
    ui::PrintGridOptions options = GridSettings::printOptions(AppState::instance(), windowTitle(), page);
    options.topMarginTwips = 400;
    options.bottomMarginTwips = 100;
    options.zoomPercent = 68;
    options.footerTabs = 7;
    ui::silently([&] { ui::PrintGridPreview(*m_lines->grid(), options, this); });
}

// Closing writes the header when something in it changed (a new delivery only once something
// was typed); a header that cannot be written is reported and the user chooses to stay.
void Frm_Iesiri::closeEvent(QCloseEvent* event)
{
    if (!m_closed && m_records.header) {
        ui::silently([&] { ui::GridLayoutFile::store(objectName(), *m_lines->grid()); });
        db::RecordSet& header = *m_records.header;
        const bool onRow = header.position() >= 0 && header.position() < header.rowCount();
        if (m_mode != EditorMode::View && onRow) {
            bool changed = false;
            const QString refusal = m_header->write(header, changed);
            const bool added = header.rowState(header.position()) == db::RecordSetRow::State::Added;
            const bool needsSave = refusal.isEmpty() && (changed || m_unsaved || (header.isEditing() && !added));
            QString problem = refusal;
            if (needsSave && !saveHeader())
                problem = QStringLiteral("Modificarile documentului nu au fost salvate.");
            if (!problem.isEmpty()
                && ui::MessageBox::showWithDefault(problem + QStringLiteral("\r\nInchideti fara sa salvati ?"),
                                                   ui::MessageBox::titleQuestion(), ui::MessageBox::Icon::Question,
                                                   ui::MessageBox::Buttons::YesNo, ui::MessageBox::Answer::No, this)
                    != ui::MessageBox::Answer::Yes) {
                event->ignore();
                return;
            }
        }
        m_closed = true;
    }
    release();
    event->accept();
}

void Frm_Iesiri::release()
{
    if (m_lines)
        m_lines->bind(nullptr);
    m_records = {};
}

} // namespace tarvix
