#include "Frm_INTRARI.h"

#include "EntryCommands.h"
#include "EntryHeaderPanel.h"
#include "EntryLinesGrid.h"

#include "entries/logic/EntryColumns.h"
#include "entries/logic/EntryLineRules.h"
#include "entries/logic/EntryProcedures.h"

#include "session/AppState.h"
#include "widgets/Guarded.h"
#include "widgets/PlaceTwips.h"
#include "widgets/LookupCombo.h"

#include <QCloseEvent>
#include <QLineEdit>

namespace tarvix {

namespace {

using H = entries::EntryHeader::Column;

const QString kCaption = QStringLiteral("INTRARI MARFURI / MATERII PRIME / PRODUSE FINITE");

} // namespace

Frm_INTRARI::Frm_INTRARI(QWidget* parent)
    : ui::DocumentEditor<db::EntryKey>(
          parent, {QStringLiteral("Mesaj"),
                   QStringLiteral("Doar daca ati modificat:Numar, Data, Magazia, Fel Marfa, SG Numar\r\nContinuati ?")})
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
    placeMessage(7920);
    m_commands = new EntryCommands(this);

    const AppState& state = session();
    finishLayout({state.LayoutExtraWidth, state.LayoutExtraHeight});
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
    const bool adding = m_mode == EditorMode::Add;
    if (!openDocument(adding ? db::EntryKey{} : request.key, adding))
        return false;
    m_commands->showConsumedBox(m_consumed);
    if (m_consumed && m_mode == EditorMode::Modify)
        m_header->lockConsumedFields(true);
    setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

ui::DocumentLines* Frm_INTRARI::linesPart() const
{
    return m_lines;
}

Frm_INTRARI::Records Frm_INTRARI::readRecords(const db::EntryKey& key) const
{
    return entries::EntryRecords::open(firmDatabase(), key, m_mode);
}

QString Frm_INTRARI::missingText(const db::EntryKey& key) const
{
    return QStringLiteral("Intrarea nu mai exista: ") + key.Document_Numar;
}

// A validated entry accepts no more changes: it opens to view.
bool Frm_INTRARI::opened(const db::EntryKey& key)
{
    const auto validated = entries::EntryLineRules::number(header()->value(H::Validat));
    if (m_mode == EditorMode::Modify && validated && !validated->isZero()) {
        m_mode = EditorMode::View;
        if (!openRecords(key))
            return false;
    }
    if (m_mode == EditorMode::View)
        setWindowTitle(kCaption + QStringLiteral(" - ") + QStringLiteral("DOAR VIZUALIZARE"));
    return true;
}

void Frm_INTRARI::startNew(db::RecordSet& header)
{
    for (int field : {int(H::Proprietate), int(H::LivrareGratuita), int(H::CostSuplimentar), int(H::OpSuspensiva),
                      int(H::RestituireTotala)})
        header.setValue(field, 0);
    const QString office = session().DefaultCustomsOffice;
    header.setValue(H::CodVama, office.isEmpty() ? QVariant() : QVariant(office));
}

bool Frm_INTRARI::consumedFrom(const db::EntryKey& key) const
{
    bool consumed = false;
    ui::silently([&] { consumed = entries::entryConsumed(firmDatabase(), key); });
    return consumed;
}

void Frm_INTRARI::showHeader(bool lists)
{
    if (lists)
        m_header->fillLists();
    if (const db::RecordSet* row = header())
        m_header->show(*row);
    // A suspensive entry shows its term, authorisation, guarantee letter and office.
    m_header->followSuspensiveKind();
}

// On every answer the header shows its row again.
void Frm_INTRARI::afterRefresh(bool)
{
    showHeader(false);
}

QString Frm_INTRARI::writeHeader(db::RecordSet& header, bool& changed)
{
    changed = false;
    return m_header->write(header);
}

// Deliveries refer to the lines of a consumed entry by its number and date.
QString Frm_INTRARI::keyRefusal(const std::optional<db::EntryKey>& stored, const db::EntryKey&)
{
    if (!stored || !m_consumed)
        return {};
    header()->cancelUpdate();
    return QStringLiteral("Din aceasta intrare s-a consumat: cheia documentului (numar, data, magazie, fel marfa) nu "
                          "se poate modifica");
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

void Frm_INTRARI::refreshFooters()
{
    entries::EntryRecords::Totals totals;
    ui::silently([&] { totals = entries::EntryRecords::totalsOf(lines()); });
    m_lines->refreshFooters(totals);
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
        storeLinesLayout();
        const AppState& state = session();
        ui::guarded(
            [&] {
                entries::recalculateOnClosing(state.FirmConnection, *m_records.header, m_mode,
                                              state.LeiRoundingDecimals, state.CurrencyRoundingDecimals);
            },
            QStringLiteral("Valorile intrarii nu au putut fi recalculate: "), this);
    }
    release();
}

} // namespace tarvix
