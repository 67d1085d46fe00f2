/*
 * Joins a header panel and a lines grid into the editor of one delivery, on top of a shared
 * document editor. The base opens, saves and refreshes the document, while the methods here supply
 * what is particular to deliveries: reading the records, the starting flags, the key and the
 * reasons to refuse it. The grid reaches back to the window through callbacks, among them one that
 * saves the header. Closing saves pending header changes first and can be called off by the user.
 */
#include "Frm_Iesiri.h"
#include "core/DisplayFormat.h"

#include "DeliveryHeaderPanel.h"
#include "DeliveryLinesGrid.h"

#include "deliveries/logic/DeliveryColumns.h"
#include "deliveries/logic/DeliveryProcedures.h"

#include "session/AppState.h"
#include "firmui/GridSettings.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/ExcelExport.h"
#include "widgets/Guarded.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/PrintGridPreview.h"

#include <QCloseEvent>
#include <QLineEdit>

namespace tarvix {

namespace {

using DH = deliveries::DeliveryHeader::Column;

const QString kDeliveryCaption = QStringLiteral("Iesiri // Consumuri");

// Names all four parts of the key, since the number alone does not identify a delivery.
QString deliveryKeyText(const db::DeliveryKey& key)
{
    return key.Document_Numar + QStringLiteral(" din ")
        + DisplayFormat::shortDate(key.Document_Data) + QStringLiteral(" (magazia ")
        + key.Cod_Magazie_Sursa + QStringLiteral(", fel marfa ") + key.Cod_Intrare_Sursa + QStringLiteral(")");
}

// False without a current row and for a blank field; any number other than zero counts as set.
bool headerFlag(const db::RecordSet& header, int field)
{
    if (header.position() < 0 || header.position() >= header.rowCount())
        return false;
    const auto number = Decimal::fromVariant(header.value(field));
    return number && !number->isZero();
}

} // namespace

Frm_Iesiri::Frm_Iesiri(QWidget* parent)
    : ui::DocumentEditor<db::DeliveryKey>(
          parent, {ui::MessageBox::titleMessage(),
                   QStringLiteral("Doar daca ati modificat:Numar, Data, Magazia, Fel Marfa\r\nContinuati ?")})
{
    setObjectName(QStringLiteral("Frm_Iesiri"));
    setWindowTitle(kDeliveryCaption);
    resize(ui::twips(12090), ui::twips(7845));
    m_header = new DeliveryHeaderPanel(this);
    // The grid gets functions instead of values: the mode is set by apply, after this constructor,
    // so a copy taken here would be out of date.
    DeliveryLinesGrid::Context context;
    context.header = m_header;
    context.mode = [this] { return m_mode; };
    context.saveHeader = [this] { return saveHeader(); };
    context.message = [this](const QString& text) { setMessage(text); };
    m_lines = new DeliveryLinesGrid(this, std::move(context));
    placeMessage(7980);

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
    // The connections below go by position, so this list must keep the order of the table: entry 0
    // saves, 1 refreshes, 2 exports and 3 prints.
    QList<ui::CommandButton*> made;
    for (const auto& b : buttons)
        made << ui::placeTwips(new ui::CommandButton(QString::fromLatin1(b.caption), this), QString::fromLatin1(b.name),
                               b.left, 3720, b.width, 375);
    connect(made[0], &ui::CommandButton::clicked, this, [this] { saveHeader(); });
    connect(made[1], &ui::CommandButton::clicked, this, &Frm_Iesiri::refresh);
    connect(made[2], &ui::CommandButton::clicked, this, &Frm_Iesiri::exportLines);
    connect(made[3], &ui::CommandButton::clicked, this, &Frm_Iesiri::print);

    const AppState& state = session();
    finishLayout({state.LayoutExtraWidth, state.LayoutExtraHeight}, {QStringLiteral("IMP_Combo_VamaIntrare")});
}

Frm_Iesiri::~Frm_Iesiri()
{
    // closeEvent may have called this already, so release has to bear a second call.
    release();
}

bool Frm_Iesiri::apply(const Request& request)
{
    // Set before the document is opened, because readRecords passes the mode on to the records.
    m_mode = request.mode;
    const bool adding = m_mode == EditorMode::Add;
    if (!openDocument(adding ? db::DeliveryKey{} : request.key, adding))
        return false;
    // Locking follows the opening, and its argument tells a closed delivery that may be modified
    // from one that is only viewed. The other modes keep the main fields open.
    if (m_mode == EditorMode::View || m_mode == EditorMode::ModifyClosed)
        m_header->lockMainFields(m_mode == EditorMode::ModifyClosed);
    setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

ui::DocumentLines* Frm_Iesiri::linesPart() const
{
    return m_lines;
}

Frm_Iesiri::Records Frm_Iesiri::readRecords(const db::DeliveryKey& key) const
{
    return deliveries::DeliveryRecords::open(firmDatabase(), key, m_mode);
}

QString Frm_Iesiri::missingText(const db::DeliveryKey& key) const
{
    return QStringLiteral("Iesirea nu mai exista: ") + deliveryKeyText(key);
}

// Gives a new header row its starting flags; they are set in the row itself, so the panel shows
// them like stored values.
void Frm_Iesiri::startNew(db::RecordSet& header)
{
    for (const auto& [field, value] : deliveries::newDeliveryFlags())
        header.setValue(field, value);
}

bool Frm_Iesiri::consumedFrom(const db::DeliveryKey& key) const
{
    bool consumed = false;
    ui::silently([&] { consumed = deliveries::deliveryConsumed(firmDatabase(), key); });
    return consumed;
}

// The code lists (the operation kinds of the row's kind of operation) and the row's values.
void Frm_Iesiri::showHeader(bool lists)
{
    const db::RecordSet* row = header();
    // The lists come before the values because their content depends on the row's customs flag.
    // Without a row they are filled as for a flag that is not set, and the boxes stay as they are.
    if (lists)
        m_header->fillLists(row && headerFlag(*row, DH::OpVamala));
    if (row)
        m_header->show(*row);
}

// On every answer the lists are read again and the header shows its row.
void Frm_Iesiri::afterRefresh(bool reread)
{
    // The grid is set up again only when the records were read again; the header is shown in both
    // cases.
    if (reread)
        m_lines->setUp();
    showHeader(true);
}

QString Frm_Iesiri::writeHeader(db::RecordSet& header, bool& changed)
{
    return m_header->write(header, changed);
}

// Gives the reason why a typed key cannot be used, or an empty text when there is none.
QString Frm_Iesiri::keyRefusal(const std::optional<db::DeliveryKey>& stored, const db::DeliveryKey& typed)
{
    // Concerns stored deliveries only: a new one has no stored key, so it goes straight to the
    // duplicate test.
    if (stored && m_consumed)
        return QStringLiteral("Aceasta iesire are consumuri: numarul, data, magazia si felul marfii nu se pot "
                              "modifica");
    if (bool exists = false;
        ui::silently([&] { exists = deliveries::deliverySaved(firmDatabase(), typed); }) && exists)
        return QStringLiteral("Exista deja documentul ") + deliveryKeyText(typed);
    return {};
}

// Builds the key from the boxes, not from the record, so it holds what the user has typed even
// before it is saved.
db::DeliveryKey Frm_Iesiri::keyShown() const
{
    db::DeliveryKey key;
    key.Document_Numar = m_header->text(QStringLiteral("GEN_TXT_DocumentNumar"))->text();
    key.Document_Data = m_header->documentDate();
    key.Cod_Magazie_Sursa = m_header->combo(QStringLiteral("GEN_Combo_CodMagazie"))->value().toString();
    key.Cod_Intrare_Sursa = m_header->combo(QStringLiteral("GEN_Combo_CodIntrare"))->value().toString();
    return key;
}

void Frm_Iesiri::refreshFooters()
{
    // Starts from default totals, so the footers are refreshed even when the sums could not be
    // worked out.
    deliveries::DeliveryRecords::Totals totals;
    ui::silently([&] { totals = deliveries::DeliveryRecords::totalsOf(lines()); });
    m_lines->refreshFooters(totals);
}

void Frm_Iesiri::exportLines()
{
    if (const db::RecordSet* rows = lines())
        ui::silently([&] { ui::ExportToExcel(*rows, this); });
}

// The lines as the grid shows them under the document's number and date.
void Frm_Iesiri::print()
{
    // Uses the texts in the boxes, with a filler for an empty one: number 15 without a date prints
    // as "Document: 15 din: XXX".
    const QString number = m_header->text(QStringLiteral("GEN_TXT_DocumentNumar"))->text();
    const QString date = m_header->text(QStringLiteral("GEN_TXT_DocumentData"))->text();
    const QString page = QStringLiteral("Document: ") + (number.isEmpty() ? QStringLiteral("xxx") : number)
        + QStringLiteral(" din: ") + (date.isEmpty() ? QStringLiteral("XXX") : date);
    ui::PrintGridOptions options = GridSettings::printOptions(session(), windowTitle(), page);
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
    // m_closed lets these steps run once; a later close event goes straight to the release.
    if (!m_closed && m_records.header) {
        ui::silently([&] { storeLinesLayout(); });
        db::RecordSet& row = *m_records.header;
        if (m_mode != EditorMode::View && m_records.onRow()) {
            bool changed = false;
            // Writing the boxes into the row is also how changes are detected. An empty answer
            // means that the values were accepted.
            const QString refusal = m_header->write(row, changed);
            const bool added = row.rowState(row.position()) == db::RecordSetRow::State::Added;
            // An added row is in editing from the start, so that alone does not count. An
            // untouched new delivery has changed and m_unsaved false and closes without a save or
            // a question.
            const bool needsSave = refusal.isEmpty() && (changed || m_unsaved || (row.isEditing() && !added));
            QString problem = refusal;
            if (needsSave && !saveHeader())
                problem = QStringLiteral("Modificarile documentului nu au fost salvate.");
            // Only a clear Yes closes without saving, and No is the default button. After any
            // other answer m_closed is still false, so the next attempt checks and saves again.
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

} // namespace tarvix
