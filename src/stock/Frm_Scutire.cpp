/*
 * Builds the window that edits one exemption invoice and answers the questions its base,
 * ui::DocumentEditor, asks about keys, records and header values. The constructor ties the header
 * controls to the record columns through m_form and gives the lines grid callbacks into this
 * window. apply() then fixes the mode and opens the document, so it has to come after construction
 * and before the window is used. From then on the number and date boxes supply the key, m_form
 * moves values between controls and header row, and the lines part is reached through linesPart().
 */
#include "Frm_Scutire.h"

#include "ExemptionLinesGrid.h"

#include "core/DisplayFormat.h"
#include "core/TypedDate.h"
#include "firmui/GridSettings.h"
#include "lookup/logic/CodeLists.h"
#include "session/AppState.h"
#include "stock/logic/ExemptionInvoices.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/ExcelExport.h"
#include "widgets/FormColumns.h"
#include "widgets/Guarded.h"
#include "widgets/LookupCombo.h"
#include "widgets/PlaceTwips.h"
#include "widgets/PrintGridPreview.h"
#include "widgets/SelectAllText.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tarvix {

namespace {

using XH = stock::ExemptionHeader::Column;

const QString kExemptionCaption = QStringLiteral("Facturi Scutire");

QString exemptionKeyText(const db::ExemptionInvoiceKey& key)
{
    return key.Numar_Factura + QStringLiteral(" din ") + DisplayFormat::shortDate(key.Data_Factura);
}

// The index only becomes the suffix of the object name, so index 3 gives "Lbl_Txt_IntrariAntet_3";
// it says nothing about the place on the window, which comes from left and top in twips.
QLabel* exemptionHeaderLabel(QWidget* window, const QString& text, int index, int left, int top)
{
    auto* label = ui::placeTwips(new QLabel(text, window), QStringLiteral("Lbl_Txt_IntrariAntet_%1").arg(index), left,
                                 top, 1695, 255);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

Frm_Scutire::Frm_Scutire(QWidget* parent)
    : ui::DocumentEditor<db::ExemptionInvoiceKey>(
          parent, {ui::MessageBox::titleMessage(), QStringLiteral("Doar daca ati modificat:Numar, Data\r\nContinuati ?")})
{
    setObjectName(QStringLiteral("Frm_Scutire"));
    setWindowTitle(kExemptionCaption);
    resize(ui::twips(11880), ui::twips(8565));

    // Collects the labels and controls of the two header columns so that layOut() can arrange them
    // together once they have all been created. The positions passed to the lambdas below are the
    // design's.
    ui::FormColumns columns(2);
    const auto label = [this, &columns](const QString& text, int index, int column, int left, int top) {
        columns.addLabel(column, exemptionHeaderLabel(this, text, index, left, top));
    };
    // One call places a box, binds it to its header column and enters it in the layout column. The
    // returned pointer is kept only for the number and the date, because the document key is read
    // from those two.
    const auto box = [this, &columns](const QString& name, XH field, ui::FormValue kind, const QString& caption,
                                      int column, int left, int top) {
        auto* edit = ui::placeTwips(new QLineEdit(this), name, left, top, 1900, 285);
        ui::SelectAllText(edit);
        m_form.add(edit, field, kind, caption);
        columns.addControl(column, edit);
        return edit;
    };
    label(QStringLiteral("Factura Numar"), 0, 0, 360, 240);
    m_number = box(QStringLiteral("TXT_FacturaNumar"), XH::NumarFactura, ui::FormValue::Text,
                   QStringLiteral("Factura Numar"), 0, 2040, 240);
    label(QStringLiteral("Factura Data"), 1, 0, 360, 600);
    m_date = box(QStringLiteral("TXT_FacturaData"), XH::DataFactura, ui::FormValue::Date, QStringLiteral("Factura Data"),
                 0, 2040, 600);
    label(QStringLiteral("Moneda"), 5, 0, 360, 960);
    m_currency = ui::placeTwips(new ui::LookupCombo(this), QStringLiteral("Combo_Moneda"), 2040, 960, 1905, 315);
    m_currency->setColumns({QStringLiteral("Cod"), QStringLiteral("Denumire")}, {1000, 3500});
    m_form.add(m_currency, XH::Moneda, ui::FormValue::Code, QStringLiteral("Moneda"));
    columns.addControl(0, m_currency);
    label(QStringLiteral("Autorizatie Numar"), 3, 1, 4200, 240);
    box(QStringLiteral("TXT_Autorizatie"), XH::AutScutire, ui::FormValue::Text, QStringLiteral("Autorizatie Numar"), 1,
        5880, 240);
    label(QStringLiteral("Valabila pana la"), 2, 1, 4200, 600);
    box(QStringLiteral("TXT_Valabila"), XH::Valabila, ui::FormValue::Date, QStringLiteral("Valabila pana la"), 1, 5880,
        600);
    label(QStringLiteral("Autorizatie PAS"), 4, 1, 4200, 960);
    box(QStringLiteral("TXT_Aut_PAS"), XH::AutPas, ui::FormValue::Text, QStringLiteral("Autorizatie PAS"), 1, 5880, 960);
    static constexpr int kExemptionColumnLefts[] = {360, 4200};
    columns.layOut(360, kExemptionColumnLefts);
    // The remarks right of the second column, where the design has them or further right.
    QWidget* authorisation = findChild<QLineEdit*>(QStringLiteral("TXT_Autorizatie"));
    // Must follow layOut(), since it uses the final right edge of the authorisation box. At its
    // design place that box ends at 5880 + 1900 = 7780 twips, and 240 more gives 8020, so the
    // design's 8040 wins; if the box ends further right, the remarks start 240 twips after it.
    // Only the horizontal position is adjusted.
    const int remarksLeft = std::max(ui::twips(8040), authorisation ? authorisation->geometry().right() + ui::twips(240) : 0);
    QLabel* remarksLabel = exemptionHeaderLabel(this, QStringLiteral("Observatii"), 6, 8040, 240);
    m_remarks = ui::placeTwips(new QPlainTextEdit(this), QStringLiteral("TXT_Observatii"), 8040, 480, 3585, 765);
    remarksLabel->move(remarksLeft, remarksLabel->y());
    m_remarks->move(remarksLeft, m_remarks->y());
    m_form.add(m_remarks, XH::Observatii, ui::FormValue::Text, QStringLiteral("Observatii"));

    const struct {
        const char* name;
        const char* caption;
        int left, width;
    } buttons[] = {
        {"CmdUpdate", "Retine Modificari", 360, 1695},
        {"CmdRefresh", "Refresh", 2160, 1335},
        {"Cmd_Excel", "Transfera Excel", 3600, 1695},
        {"CmdPrint", "Tipareste", 5400, 1335},
    };
    // The connections below pick the buttons by position, so the order of the table above must
    // match them: save, refresh, export, print.
    QList<ui::CommandButton*> made;
    for (const auto& b : buttons)
        made << ui::placeTwips(new ui::CommandButton(QString::fromLatin1(b.caption), this), QString::fromLatin1(b.name),
                               b.left, 1440, b.width, 375);
    connect(made[0], &ui::CommandButton::clicked, this, [this] { saveHeader(); });
    connect(made[1], &ui::CommandButton::clicked, this, &Frm_Scutire::refresh);
    connect(made[2], &ui::CommandButton::clicked, this, &Frm_Scutire::exportLines);
    connect(made[3], &ui::CommandButton::clicked, this, &Frm_Scutire::print);

    // The grid reaches the header through these callbacks, which are evaluated when called. It
    // therefore sees the mode that apply() sets later and the date as it stands in the box at that
    // moment, instead of values copied during construction.
    ExemptionLinesGrid::Context context;
    context.mode = [this] { return m_mode; };
    context.invoiceDate = [this] { return invoiceDate(); };
    context.saveHeader = [this] { return saveHeader(); };
    context.message = [this](const QString& text) { setMessage(text); };
    m_lines = new ExemptionLinesGrid(this, std::move(context));
    placeMessage(7920);
    // Without this filter the Esc handling in eventFilter() would not see the keys pressed in the
    // lines grid.
    m_lines->grid()->installEventFilter(this);

    const AppState& state = session();
    finishLayout({state.LayoutExtraWidth, state.LayoutExtraHeight}, {QStringLiteral("TXT_Observatii")});
}

// Releases while this class is still whole: once the base destructor runs, virtual calls no longer
// reach overrides such as linesPart(). closeEvent() releases as well, so release() can run twice
// for one window.
Frm_Scutire::~Frm_Scutire()
{
    release();
}

// Sets the mode before openDocument(), because readRecords(), viewOnly() and the grid's mode
// callback all read m_mode. Adding ignores the request's key and opens with an empty one. When the
// document cannot be opened the result is false and the window is not maximized.
bool Frm_Scutire::apply(const Request& request)
{
    m_mode = request.mode;
    const bool adding = m_mode == EditorMode::Add;
    if (m_mode == EditorMode::View) {
        setWindowTitle(kExemptionCaption + QStringLiteral(" - DOAR VIZUALIZARE"));
        // findChildren() searches all levels, so the name prefix limits this to the header's own
        // boxes. The remarks are a QPlainTextEdit and the currency a combo, hence their separate
        // lines below.
        for (QLineEdit* edit : findChildren<QLineEdit*>())
            if (edit->objectName().startsWith(QLatin1String("TXT_")))
                edit->setReadOnly(true);
        m_remarks->setReadOnly(true);
        m_currency->setEnabled(false);
    }
    if (!openDocument(adding ? db::ExemptionInvoiceKey{} : request.key, adding))
        return false;
    setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

ui::DocumentLines* Frm_Scutire::linesPart() const
{
    return m_lines;
}

Frm_Scutire::Records Frm_Scutire::readRecords(const db::ExemptionInvoiceKey& key) const
{
    return stock::ExemptionRecords::open(firmDatabase(), key, m_mode);
}

QString Frm_Scutire::writeHeader(db::RecordSet& header, bool& changed)
{
    return m_form.write(header, &changed);
}

// A new key may not be another invoice's, and an invoice that entry lines carry keeps its key.
QString Frm_Scutire::keyRefusal(const std::optional<db::ExemptionInvoiceKey>& stored,
                                const db::ExemptionInvoiceKey& typed)
{
    // The order matters: a stored invoice that is already consumed is refused without looking up
    // the new key. An invoice not stored yet has no stored key and goes straight to the duplicate
    // test.
    if (stored && m_consumed)
        return QStringLiteral("Din aceasta factura s-a consumat: numarul si data nu se pot modifica");
    bool exists = false;
    // The typed key is not compared with the stored one here, so this expects a key that has
    // really changed; an unchanged one would find the invoice itself and call it a duplicate. An
    // empty text means no refusal.
    if (ui::silently([&] { exists = stock::exemptionInvoiceExists(firmDatabase(), typed); }) && exists)
        return QStringLiteral("Exista deja factura ") + exemptionKeyText(typed);
    return {};
}

// The number as typed and the date read strictly: a text that is no date gives no date, and
// then no stored invoice.
db::ExemptionInvoiceKey Frm_Scutire::keyShown() const
{
    return {m_number->text(), dateAsTyped(m_date->text())};
}

QDate Frm_Scutire::invoiceDate() const
{
    return dateAsTyped(m_date->text());
}

void Frm_Scutire::showHeader(bool lists)
{
    // The currency rows come before the header row, so that the list is in place when the stored
    // code is loaded into the combo. Callers that only need the stored values back pass false and
    // spare the query.
    if (lists)
        ui::silently([&] {
            m_currency->setRows(
                lookup::readCodeList(lookup::CodeList::Currencies, firmDatabase(), commonDatabase()));
        });
    // With no header row the controls keep what they show.
    if (const db::RecordSet* row = header())
        m_form.load(*row);
}

// On every answer the header shows its row again.
void Frm_Scutire::afterRefresh(bool reread)
{
    // The grid is set up again only when the records were read anew; the header is reloaded in
    // both cases, which also brings back the stored values after a refresh that was declined.
    if (reread)
        m_lines->setUp();
    showHeader(true);
}

bool Frm_Scutire::consumedFrom(const db::ExemptionInvoiceKey& key) const
{
    bool carried = false;
    ui::silently([&] { carried = stock::exemptionInvoiceCarried(firmDatabase(), key); });
    return carried;
}

QString Frm_Scutire::missingText(const db::ExemptionInvoiceKey& key) const
{
    return QStringLiteral("Factura de scutire nu mai exista: ") + exemptionKeyText(key);
}

void Frm_Scutire::refreshFooters()
{
    m_lines->showTotal();
}

void Frm_Scutire::exportLines()
{
    if (const db::RecordSet* rows = lines())
        ui::silently([&] { ui::ExportToExcel(*rows, this); });
}

void Frm_Scutire::print()
{
    // The page text takes the boxes as typed, even if not saved, with placeholders for empty ones:
    // number 15 and no date print as "Factura scutire: 15 din: XXX". The window title is passed
    // along too, so a printout made in view mode carries the view-only suffix.
    const QString number = m_number->text();
    const QString date = m_date->text();
    const QString page = QStringLiteral("Factura scutire: ") + (number.isEmpty() ? QStringLiteral("xxx") : number)
                         + QStringLiteral(" din: ") + (date.isEmpty() ? QStringLiteral("XXX") : date);
    ui::PrintGridOptions options = GridSettings::printOptions(session(), windowTitle(), page);
    options.orientation = 1;
    options.topMarginTwips = 400;
    options.bottomMarginTwips = 100;
    options.zoomPercent = 96;
    options.footerTabs = 13;
    ui::silently([&] { ui::PrintGridPreview(*m_lines->grid(), options, this); });
}

bool Frm_Scutire::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        const ui::DataGrid* grid = m_lines->grid();
        // Esc belongs first to an open cell editor or a changed line; only with neither pending
        // does it reset the header. The key is not consumed here: the base filter still receives
        // it.
        if (watched == grid && !grid->cellEditor() && !grid->isRowChanged()) {
            showHeader(false);
            m_unsaved = false;
        }
    }
    return ui::DocumentEditor<db::ExemptionInvoiceKey>::eventFilter(watched, event);
}

// Closing writes nothing: a header not stored is given up.
void Frm_Scutire::closeEvent(QCloseEvent* event)
{
    // The layout is stored before release(), while the lines are still held, and under silently()
    // because the window is to close whatever becomes of it.
    ui::silently([&] { storeLinesLayout(); });
    release();
    event->accept();
}

} // namespace tarvix
