/*
 * Shows and edits the goods lines of one export invoice in a modal dialog. apply() keeps the
 * request, then openLines() reads the lines into m_records, binds the grid to them and derives the
 * hand-line mode, caption and footers. A click on a heading runs the same reading again. The grid
 * works through a plain pointer into m_records, so it is unbound before those records are replaced
 * or destroyed.
 */
#include "Frm_Factura_Export_Continut.h"

#include "InvoiceLinesGrid.h"

#include "database/RecordSet.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/ExcelExport.h"
#include "widgets/GridLayoutFile.h"
#include "widgets/Guarded.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ShowError.h"
#include "widgets/VbColor.h"
#include "widgets/WindowRegistry.h"

#include <QCloseEvent>
#include <QLabel>

namespace tarvix::invoices {

namespace {

// One name serves as the object name and as the key under which the grid layout is stored and
// restored; the two layout calls must use the same one to find each other.
const QString kLinesWindow = ui::windowNameOf<ExportInvoiceLinesRequest>();

} // namespace

Frm_Factura_Export_Continut::Frm_Factura_Export_Continut(QWidget* parent) : QDialog(parent)
{
    setObjectName(kLinesWindow);
    setWindowTitle(QStringLiteral("Factura Export Continut"));
    // Qt deletes the dialog once a close is accepted, so it has to live on the heap and no pointer
    // to it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    resize(ui::twips(15240), ui::twips(8000));
    m_excel = ui::placeTwips(new ui::CommandButton(QStringLiteral("Transfera Excel"), this), QStringLiteral("Cmd_Excel"),
                             120, 120, 1455, 375);
    connect(m_excel, &ui::CommandButton::clicked, this, &Frm_Factura_Export_Continut::exportLines);
    // The callbacks read the members when they are called, so the grid built here still sees the
    // request and mode that apply() and openLines() set later.
    InvoiceLinesGrid::Context context;
    context.viewOnly = [this] { return m_request.viewOnly; };
    context.invoice = [this] { return m_request.key; };
    context.handMode = [this] { return m_mode; };
    context.message = [this](const QString& text) { m_message->setText(text); };
    // The label is made before the grid gets the context, because the message callback above
    // writes to it without a null check.
    m_message = ui::placeTwips(new QLabel(this), QStringLiteral("Lbl_Mesaj"), 120, 7200, 15000, 300);
    m_message->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; font-weight: bold; }")
                                 .arg(ui::vbColor(0x00FF0000).name(), ui::vbColor(0x00FFFFC0).name()));
    m_grid = new InvoiceLinesGrid(this, std::move(context));
    connect(m_grid, &ui::DocumentLines::linesChanged, this, &Frm_Factura_Export_Continut::refreshFooters);
    connect(grid(), &ui::DataGrid::headerClicked, this, &Frm_Factura_Export_Continut::readAgainByHeading);
}

Frm_Factura_Export_Continut::~Frm_Factura_Export_Continut()
{
    // m_records is destroyed right after this body, before the base class deletes the child
    // widgets, so the grid must let go of the lines now.
    m_grid->bind(nullptr);
}

ui::DataGrid* Frm_Factura_Export_Continut::grid() const
{
    return m_grid->grid();
}

bool Frm_Factura_Export_Continut::apply(const Request& request)
{
    m_request = request;
    if (!openLines())
        return false;
    // Restored after openLines(), whose setUp() gives the columns their own widths and would
    // override a layout applied earlier.
    ui::GridLayoutFile::restore(kLinesWindow, *grid());
    setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

// The lines read again, the grid set up, the mode of hand-typed lines taken from the first.
bool Frm_Factura_Export_Continut::openLines()
{
    // Read into a local first: when the header is not stored or the reading fails, the lines
    // already shown stay bound and untouched.
    InvoiceLineRecords records;
    try {
        // Thrown rather than shown here, so an unsaved invoice takes the same error path as a
        // failed read.
        if (!invoiceHeaderStored(firmDatabase(), m_request.key))
            throw std::runtime_error("Factura nu este salvata: liniile ei nu se pot deschide.");
        records = openInvoiceLines(firmDatabase(), m_request.key, m_request.viewOnly);
    } catch (const std::exception& e) {
        ui::showError(e, QString(), this);
        return false;
    }
    m_grid->bind(nullptr);
    m_records = std::move(records);
    m_grid->bind(m_records.lines.get());
    m_grid->setUp();
    m_mode = handLineMode(*m_records.lines);
    updateCaption();
    refreshFooters();
    return true;
}

// A heading click reads the lines again, in position order: on "Poz." with the saved layout,
// on any other heading with the set-up's column widths. A line being typed is written first; one
// the grid refuses keeps the lines as they are.
void Frm_Factura_Export_Continut::readAgainByHeading(int column)
{
    if (!grid()->commitEdits())
        return;
    // openLines() stands first in the condition so that every heading reads again; only the layout
    // depends on the column.
    if (openLines() && column == InvoiceLine::Pozitia)
        ui::GridLayoutFile::restore(kLinesWindow, *grid());
}

// "FACTURA EXPORT CONTINUT :  <number>  din:  <date>", and " - DOAR VIZUALIZARE" once when viewing.
void Frm_Factura_Export_Continut::updateCaption()
{
    // Both values go into one arg() call, which fills them in a single pass: an invoice number
    // containing "%2" is left as it is.
    QString caption = QStringLiteral("FACTURA EXPORT CONTINUT :  %1  din:  %2")
                          .arg(m_request.key.Document_Numar,
                               m_request.key.Document_Data.toString(QStringLiteral("dd.MM.yyyy")));
    if (m_request.viewOnly)
        caption += QStringLiteral(" - DOAR VIZUALIZARE");
    setWindowTitle(caption);
}

void Frm_Factura_Export_Continut::refreshFooters()
{
    if (m_records.lines)
        m_grid->refreshFooters(invoiceLineTotals(*m_records.lines));
}

void Frm_Factura_Export_Continut::exportLines()
{
    if (m_records.lines)
        ui::silently([&] { ui::ExportToExcel(*m_records.lines, this); });
}

bool Frm_Factura_Export_Continut::event(QEvent* event)
{
    // The window can be activated before any lines are read, hence the test; the base class gets
    // the event in either case.
    if (event->type() == QEvent::WindowActivate && m_records.lines) {
        updateCaption();
        refreshFooters();
    }
    return QDialog::event(event);
}

void Frm_Factura_Export_Continut::closeEvent(QCloseEvent* event)
{
    // Stores the grid as it stands at closing, so after a click on a heading other than "Poz." the
    // set-up's widths become the remembered ones.
    ui::silently([&] { ui::GridLayoutFile::store(kLinesWindow, *grid()); });
    QDialog::closeEvent(event);
}

} // namespace tarvix::invoices
