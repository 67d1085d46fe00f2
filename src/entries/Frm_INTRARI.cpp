#include "Frm_INTRARI.h"

#include "EntryCommands.h"
#include "EntryHeaderPanel.h"
#include "EntryLinesGrid.h"

#include "entries/logic/EntryColumns.h"
#include "entries/logic/EntryLineRules.h"
#include "entries/logic/EntryProcedures.h"

#include "session/AppState.h"
#include "widgets/DataGrid.h"
#include "widgets/DocumentEditorLayout.h"
#include "widgets/GridLayoutFile.h"
#include "widgets/Guarded.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ShowError.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

namespace tarvix {

namespace {

using H = entries::EntryHeader::Column;

const QString kCaption = QStringLiteral("INTRARI MARFURI / MATERII PRIME / PRODUSE FINITE");

} // namespace

Frm_INTRARI::Frm_INTRARI(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_INTRARI"));
    setWindowTitle(kCaption);
    resize(ui::twips(12000), ui::twips(8700));
    m_header = new EntryHeaderPanel(this);
    // A guarantee letter left empty: "Retine Modificari", then "Refresh".
    connect(m_header, &EntryHeaderPanel::letterLeftEmpty, this, [this] {
        saveHeader();
        refresh();
    });
    EntryLinesGrid::Context context;
    context.header = m_header;
    context.mode = [this] { return m_mode; };
    context.saveHeader = [this] { return saveHeader(); };
    context.message = [this](const QString& text) { setMessage(text); };
    m_lines = new EntryLinesGrid(this, std::move(context));
    connect(m_lines, &EntryLinesGrid::linesChanged, this, &Frm_INTRARI::refreshFooters);
    m_message = ui::placeTwips(new QLabel(this), QStringLiteral("Lbl_Mesaj"), 120, 7920, 11655, 255);
    m_commands = new EntryCommands(this);

    const AppState& state = AppState::instance();
    ui::setUpDocumentEditor(this, {state.LayoutExtraWidth, state.LayoutExtraHeight}, m_lines->grid(), m_message);
}

Frm_INTRARI::~Frm_INTRARI()
{
    release();
}

bool Frm_INTRARI::apply(const Request& request)
{
    // An entry still open here is closed first, under the mode it was opened with.
    finishEntry();
    setWindowTitle(kCaption);
    m_header->lockConsumedFields(false);
    m_mode = request.mode;
    const db::EntryKey key = m_mode == EditorMode::Add ? db::EntryKey{} : request.key;
    if (!openRecords(key))
        return false;
    const int row = m_records.header->position();
    const bool found = row >= 0 && row < m_records.header->rowCount();
    if (m_mode != EditorMode::Add && !found) {
        ui::MessageBox::show(QStringLiteral("Intrarea nu mai exista: ") + key.Document_Numar,
                             ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Error);
        return false;
    }
    // A validated entry accepts no more changes: it opens to view.
    const auto validated = entries::EntryLineRules::number(m_records.header->value(H::Validat));
    if (m_mode == EditorMode::Modify && validated && !validated->isZero()) {
        m_mode = EditorMode::View;
        if (!openRecords(key))
            return false;
    }
    if (m_mode == EditorMode::View)
        setWindowTitle(kCaption + QStringLiteral(" - ") + QStringLiteral("DOAR VIZUALIZARE"));
    if (m_mode == EditorMode::Add) {
        db::RecordSet& header = *m_records.header;
        header.addNew();
        for (int field : {int(H::Proprietate), int(H::LivrareGratuita), int(H::CostSuplimentar), int(H::OpSuspensiva),
                          int(H::RestituireTotala)})
            header.setValue(field, 0);
        const QString office = AppState::instance().DefaultCustomsOffice;
        header.setValue(H::CodVama, office.isEmpty() ? QVariant() : QVariant(office));
    }
    m_header->fillLists();
    m_header->show(*m_records.header);
    m_lines->setUp();
    ui::GridLayoutFile::restore(objectName(), *m_lines->grid());
    refreshFooters();

    m_consumed = false;
    if (m_mode != EditorMode::Add)
        ui::silently([&] { m_consumed = entries::entryConsumed(AppState::instance().FirmConnection, key); });
    m_commands->showConsumedBox(m_consumed);
    if (m_consumed && m_mode == EditorMode::Modify)
        m_header->lockConsumedFields(true);
    setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

bool Frm_INTRARI::openRecords(const db::EntryKey& key)
{
    m_lines->bind(nullptr);
    m_records = {};
    try {
        m_records = entries::EntryRecords::open(AppState::instance().FirmConnection, key, m_mode);
    } catch (const std::exception& e) {
        ui::showError(e);
        return false;
    }
    m_lines->bind(m_records.lines.get());
    return true;
}

bool Frm_INTRARI::refusedInViewMode() const
{
    if (m_mode != EditorMode::View)
        return false;
    ui::MessageBox::show(QStringLiteral("Doar Vizualizare"), ui::MessageBox::titleMessage(),
                         ui::MessageBox::Icon::Error);
    return true;
}

bool Frm_INTRARI::saveHeader()
{
    if (refusedInViewMode() || !m_records.header)
        return false;
    if (!m_lines->grid()->commitEdits())
        return false;
    db::RecordSet& header = *m_records.header;
    const QString refusal = m_header->write(header);
    if (!refusal.isEmpty()) { // nothing was written into the row
        ui::MessageBox::show(refusal, QStringLiteral("Mesaj"), ui::MessageBox::Icon::Error);
        return false;
    }
    const std::optional<db::EntryKey> stored = entries::EntryRecords::storedKey(header);
    const db::EntryKey typed = entries::EntryRecords::currentKey(header);
    // Deliveries refer to the lines of a consumed entry by its number and date.
    if (stored && m_consumed && !(*stored == typed)) {
        header.cancelUpdate();
        ui::MessageBox::show(QStringLiteral("Din aceasta intrare s-a consumat: cheia documentului (numar, data, "
                                            "magazie, fel marfa) nu se poate modifica"),
                             QStringLiteral("Mesaj"), ui::MessageBox::Icon::Error);
        return false;
    }
    try {
        header.update();
    } catch (const std::exception& e) {
        ui::MessageBox::show(ui::numberedErrorText(e), QString(), ui::MessageBox::Icon::None);
        return false;
    }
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

db::EntryKey Frm_INTRARI::keyShown() const
{
    db::EntryKey key;
    key.Document_Numar = m_header->text(QStringLiteral("GEN_TXT_DocumentNumar"))->text();
    key.Document_Data = m_header->documentDate();
    key.Cod_Magazie = m_header->combo(QStringLiteral("GEN_Combo_CodMagazie"))->value().toString();
    key.Cod_Intrare = m_header->goodsKind();
    return key;
}

void Frm_INTRARI::refresh()
{
    if (refusedInViewMode())
        return;
    const auto answer = ui::MessageBox::show(
        QStringLiteral("Doar daca ati modificat:Numar, Data, Magazia, Fel Marfa, SG Numar\r\nContinuati ?"),
        ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Question, ui::MessageBox::Buttons::YesNoCancel);
    if (answer == ui::MessageBox::Answer::Yes)
        openRecords(keyShown());
    if (m_records.header)
        m_header->show(*m_records.header);
    refreshFooters();
}

void Frm_INTRARI::refreshFooters()
{
    entries::EntryRecords::Totals totals;
    ui::silently([&] { totals = m_records.totals(); });
    m_lines->refreshFooters(totals);
}

void Frm_INTRARI::setMessage(const QString& text)
{
    m_message->setText(text);
}

void Frm_INTRARI::closeEvent(QCloseEvent* event)
{
    finishEntry();
    event->accept();
}

// The closing work of the open entry: the lines grid's layout is kept, the entry recalculated
// (EntryRecords: by the mode it was opened with, as stored), a failing recalculation reported.
void Frm_INTRARI::finishEntry()
{
    if (m_records.header) {
        ui::GridLayoutFile::store(objectName(), *m_lines->grid());
        const AppState& state = AppState::instance();
        ui::guarded(
            [&] {
                entries::recalculateOnClosing(state.FirmConnection, *m_records.header, m_mode,
                                              state.LeiRoundingDecimals, state.CurrencyRoundingDecimals);
            },
            QStringLiteral("Valorile intrarii nu au putut fi recalculate: "), this);
    }
    release();
}

void Frm_INTRARI::release()
{
    if (m_lines)
        m_lines->bind(nullptr);
    m_records = {};
}

} // namespace tarvix
