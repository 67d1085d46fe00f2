/*
 * Shows one level of the customs tariff in a read-only grid, as described by the request given to
 * apply(): its SQL and parameters, level number, caption and notes column. The record set opened
 * from it is shared by the grid's model, the column search and the export, so release() unbinds it
 * before it is replaced. Going a level deeper does not change this window; it sends a new request
 * through the window registry. A new set of rows ends in gridRebound, which selects the first row,
 * and the notes box follows the current row from there.
 */
#include "Frm_HS.h"

#include "reference/logic/TariffCaption.h"
#include "reference/logic/TariffLevels.h"
#include "reference/logic/TariffNoteText.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/RecordSet.h"
#include "session/AppState.h"
#include "firmui/GridSettings.h"
#include "widgets/Guarded.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/ExcelExport.h"
#include "widgets/GridBinding.h"
#include "widgets/GridModelAdapter.h"
#include "widgets/LayoutExtra.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ReadOnlyList.h"
#include "widgets/RecordSetModel.h"
#include "widgets/ShowError.h"
#include "widgets/VbColor.h"
#include "widgets/WidenToText.h"
#include "widgets/WindowRegistry.h"
#include "reference/logic/ExplanatoryNotesRequest.h"
#include "reference/logic/TariffTaxRequest.h"

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace tarvix {

using ui::MessageBox;
using ui::twips;

namespace {

const QString kTariffWindowName = QStringLiteral("Frm_HS");
// Taken from the request type, so that the unload calls in taxRates name the same window that
// loading such a request opens.
const QString kRatesWindow = ui::windowNameOf<TariffTaxRequest>();

// Design geometry in twips.
constexpr int kGridLeft = 480, kGridTop = 240, kGridWidth = 10935, kGridHeight = 5175;
constexpr int kNotesTop = 5520, kNotesHeight = 1815;
constexpr int kTariffButtonsTop = 7560, kTariffButtonHeight = 375;
constexpr int kCodeWidth = 1500, kDescriptionMargin = 600;

} // namespace

Frm_HS::Frm_HS(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(kTariffWindowName);
    setWindowTitle(QStringLiteral("HS_Form"));
    resize(twips(12000), twips(8400));
    buildControls();
    setWindowState(windowState() | Qt::WindowMaximized);
    // The controls under the grid go down by the screen's extra height, once.
    const ui::LayoutExtra extra{0, session().LayoutExtraHeight};
    extra.shift({m_notes, m_allRecords, m_taxRates, m_search, m_link, m_print, m_explanatory, m_excel}, Qt::Vertical);
}

void Frm_HS::apply(const Request& request)
{
    // The order is fixed: the old record set is unbound before it is replaced, and the request is
    // stored before openLevel reads its SQL. The layout comes after the binding because it hides
    // fields of the bound grid, and the column widths come last because they use the grid's final
    // width. If opening fails, the window is still arranged, without rows.
    release();
    m_request = request;
    if (openLevel())
        bindLevel();
    arrangeForLevel();
    applyCodeColumns();
    if (!m_request.caption.isEmpty())
        setWindowTitle(m_request.caption);
}

Frm_HS::~Frm_HS()
{
    // Unbinds while the grid and the model still exist; they are deleted later, by QWidget's
    // destructor.
    release();
}

void Frm_HS::buildControls()
{
    m_grid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("Grid_HS"), kGridLeft, kGridTop, kGridWidth,
                            kGridHeight);
    ui::ReadOnlyList(*m_grid);
    m_grid->installEventFilter(this);

    m_notes = ui::placeTwips(new QTextEdit(this), QStringLiteral("Txt_Comentarii"), kGridLeft, kNotesTop, kGridWidth,
                             kNotesHeight);
    m_notes->setReadOnly(true);
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto button = [this](const QString& name, const QString& text, int left, int width) {
        return ui::placeTwips(new ui::CommandButton(text, this), name, left, kTariffButtonsTop, width, kTariffButtonHeight);
    };
    m_allRecords = button(QStringLiteral("CmdToateInreg"), QStringLiteral("Toate inregistrarile"), 360, 1815);
    m_taxRates = button(QStringLiteral("CmdTaxare"), QStringLiteral("Taxare"), 2400, 975);
    m_search = button(QStringLiteral("CmdCautare"), QStringLiteral("Cautare"), 3480, 1095);
    m_link = button(QStringLiteral("CmdLink"), QStringLiteral("Legatura"), 4680, 2055);
    m_print = button(QStringLiteral("CmdPrint"), QStringLiteral("Tipareste"), 6960, 1215);
    m_explanatory = ui::placeTwips(new QPushButton(QStringLiteral("Explicativ"), this), QStringLiteral("CmdExplicativ"),
                                   8280, kTariffButtonsTop, 1215, kTariffButtonHeight);
    QFont bold = m_explanatory->font();
    bold.setBold(true);
    m_explanatory->setFont(bold);
    m_explanatory->setStyleSheet(QStringLiteral("background-color: %1;").arg(ui::vbColor(0x00C0FFC0).name()));
    m_excel = button(QStringLiteral("Cmd_Excel"), QStringLiteral("Transfera EXCEL"), 9600, 1695);
    // These two depend on the level, so they stay hidden until arrangeForLevel shows one of them.
    m_taxRates->hide();
    m_link->hide();

    // Starts without any size; the type-ahead handler below fits it to each hint.
    m_typedText = ui::placeTwips(new QLabel(this), QStringLiteral("Label2"), 120, 0, 0, 0);
    m_typedText->setStyleSheet(QStringLiteral("color: %1; background-color: black; font-weight: bold;")
                                   .arg(ui::vbColor(0x0000FF00).name()));
    m_hint = ui::placeTwips(
        new QLabel(QStringLiteral("Pentru cautare tastati inceputul de cuvint pe care doriti sa-l gasiti."), this),
        QStringLiteral("Label4"), 6840, 0, 4815, 255);
    m_hint->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(ui::vbColor(0x00FF0000).name()));
    ui::WidenToText(m_hint, Qt::AlignRight);

    connect(m_allRecords, &QPushButton::clicked, this, &Frm_HS::allRecords);
    connect(m_taxRates, &QPushButton::clicked, this, &Frm_HS::taxRates);
    connect(m_search, &QPushButton::clicked, this, &Frm_HS::columnSearch);
    connect(m_link, &QPushButton::clicked, this, &Frm_HS::drillDown);
    connect(m_print, &QPushButton::clicked, this, &Frm_HS::print);
    connect(m_explanatory, &QPushButton::clicked, this, &Frm_HS::explanatoryNotes);
    connect(m_excel, &QPushButton::clicked, this, &Frm_HS::exportToExcel);

    connect(m_grid, &ui::DataGrid::typeAheadHintChanged, this, [this](const QString& hint) {
        m_typedText->setText(hint);
        m_typedText->adjustSize();
    });
    connect(m_grid, &ui::DataGrid::currentCellChanged, this,
            [this](int row, int, int, int) { currentRowChanged(row); });
    // A new binding (all records again, or the rows a column search found) starts on its first row.
    connect(m_grid->adapter(), &QAbstractItemModel::modelReset, this, &Frm_HS::gridRebound);
}

// The notes box, the buttons of the level and the extra height of the screen.
void Frm_HS::arrangeForLevel()
{
    // The request counts columns from 1 and the grid from 0: notes column 4 is field 3. A 0
    // becomes -1, and then no field is hidden.
    const int notesColumn = m_request.notesColumn - 1;
    int gridHeight = kGridHeight;
    if (m_request.showNotes) {
        if (notesColumn >= 0)
            m_grid->setFieldHidden(notesColumn, true);
        m_notes->show();
    } else {
        m_notes->hide();
        // Without notes the grid takes over their height: 5175 + 1815 = 6990 twips, ending at 240
        // + 6990 = 7230, still above the buttons at 7560.
        gridHeight += kNotesHeight;
    }

    const TariffLevel* row = TariffLevels::find(m_request.level);
    const bool last = m_request.level == 8;
    // Level 8 is the deepest, so it offers the tax rates in place of the link. A level that
    // TariffLevels does not know has no link either.
    m_link->setVisible(!last && row);
    if (row && !last)
        m_link->setText(row->linkCaption);
    m_taxRates->setVisible(last);
    m_explanatory->setVisible(m_request.level != 1);
    // The button opens the explanatory notes window: disabled until that window exists, enabled
    // once it is registered.
    m_explanatory->setEnabled(ui::WindowRegistry::instance().canOpen<ExplanatoryNotesRequest>());
    // Hidden from the user but still in use: taxRates reads the year from this field.
    if (last)
        m_grid->setFieldHidden(2, true);

    const ui::LayoutExtra extra{0, session().LayoutExtraHeight};
    // The grid is put back to its design size before it grows, so a second apply() does not add
    // the extra height twice.
    ui::placeTwips(m_grid, kGridLeft, kGridTop, kGridWidth, gridHeight);
    extra.grow(m_grid, Qt::Vertical);
}

// On failure the error has been shown and no record set is held; the false result keeps the
// callers from binding.
bool Frm_HS::openLevel()
{
    db::RecordSetOptions options;
    options.sql = m_request.sql;
    options.params = m_request.params;
    try {
        m_level = db::RecordSet::open(commonDatabase(), options);
        return true;
    } catch (const std::exception& e) {
        m_level.reset();
        ui::showError(e);
        return false;
    }
}

void Frm_HS::bindLevel()
{
    // The model and its binding are made once. Later record sets go into the same model, which is
    // then given back to the grid because release() took it away; the record set comes first, so
    // the grid meets a model that already has its rows.
    if (m_model) {
        m_model->setRecordSet(m_level.get());
        m_grid->setSourceModel(m_model);
        return;
    }
    m_model = new ui::RecordSetModel(m_level.get(), this);
    ui::BindGridToRecordSet(*m_grid, *m_model, [] { return commonDatabase(); });
}

void Frm_HS::release()
{
    // Works from the grid down to the record set, so nothing is left pointing at what has gone.
    // The checks let it run before anything is bound, and more than once.
    if (m_grid)
        m_grid->setSourceModel(nullptr);
    if (m_model)
        m_model->setRecordSet(nullptr);
    m_level.reset();
}

// Every level shows the code and the description under the same captions, the description
// taking the grid's width less the code's.
void Frm_HS::applyCodeColumns()
{
    ui::GridColumn code;
    code.caption = QStringLiteral("COD");
    code.widthTwips = kCodeWidth;
    ui::GridColumn description;
    description.caption = QStringLiteral("DESCRIERE");
    // Pixels are turned into twips at 15 each: a grid 729 pixels wide has 10935 twips, less 1500
    // and 600 leaves 8835 for the description. Below 140 pixels the result would be negative and
    // is held at 0.
    description.widthTwips = qMax(0, m_grid->width() * 15 - kCodeWidth - kDescriptionMargin);
    m_grid->setColumn(0, code);
    m_grid->setColumn(1, description);
}

Frm_HS* Frm_HS::openAtLevel(const TariffBrowserRequest& request)
{
    ui::CloseOtherForms(QStringLiteral("Frm_Meniu_Principal"), QStringLiteral("Frm_Meniu_Principal"));
    // Null when the registry opened no window or one of another class.
    return qobject_cast<Frm_HS*>(ui::WindowRegistry::instance().open(request));
}

QVariant Frm_HS::currentValue(int column) const
{
    const int row = m_grid->currentRecord();
    // Without a current row the value is invalid and reads as empty text, so explanatoryNotes then
    // opens its window with an empty code.
    return row < 0 ? QVariant() : m_grid->cellValue(row, column);
}

// --- Commands ---

void Frm_HS::allRecords()
{
    const auto whole = TariffLevels::whole(m_request.level);
    if (!whole)
        return;
    // Only the query changes; level, caption and notes column stay, so the layout needs no new
    // arrangement. If opening fails, the grid stays empty, as the old rows are already released.
    m_request.sql = whole->sql;
    m_request.params = whole->params;
    release();
    if (openLevel())
        bindLevel();
}

void Frm_HS::drillDown()
{
    const QVariant code = currentValue(0);
    if (m_grid->currentRecord() < 0 || ui::CheckRequired(code, QString(), ui::NoRequiredMessage))
        return;
    // The next request is a local value and opening it is the last step, because openAtLevel
    // closes other forms first and this window may be among them.
    const auto next = TariffLevels::drillDown(m_request.level, code.toString());
    if (next)
        openAtLevel(*next);
}

QString Frm_HS::searchColumn() const
{
    if (!m_level || m_level->columnCount() == 0)
        return QString();
    // The grid may have no current field, or one beyond the record set's columns: with 3 columns,
    // -1 becomes 0 and 5 becomes 2. The brackets quote the name for use in SQL.
    const int column = qBound(0, m_grid->currentField(), m_level->columnCount() - 1);
    return QLatin1Char('[') + m_level->columns().at(column).name + QLatin1Char(']');
}

void Frm_HS::columnSearch()
{
    if (!m_level)
        return;
    // The column search itself warns about a column that holds no text.
    ui::silently([this] {
        // The window only asks for the search; whatever is connected to the signal carries it out
        // on this grid and record set, which stays owned here.
        emit columnSearchRequested(m_grid, m_level.get(), true);
    });
}

void Frm_HS::taxRates()
{
    if (m_request.level != 8)
        return;
    m_grid->setFocus();
    m_grid->viewport()->update();
    const int row = m_grid->currentRecord();
    if (row < 0)
        return;
    TariffTaxRequest request;
    request.procedure = QStringLiteral("SP_IMP_Taxare_Tarif");
    request.code = m_grid->cellValue(row, 0).toString();
    const QVariant year = m_grid->cellValue(row, 2);
    // A null year is passed on as an empty string.
    request.year = db::DbValue::isNull(year) ? QString() : year.toString();

    auto& registry = ui::WindowRegistry::instance();
    // A rates window left from an earlier call goes first, so that loading starts afresh with this
    // request.
    registry.unload(kRatesWindow);
    // A failed call has shown its error and the window is gone: no empty window that would
    // read as "no rates".
    QPointer<QWidget> window = registry.load(request);
    if (!window)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(window.data()))
        dialog->exec();
    // The window may be destroyed while its dialog runs; the QPointer is then null and there is
    // nothing left to unload.
    if (window)
        registry.unload(kRatesWindow);
}

void Frm_HS::explanatoryNotes()
{
    ui::WindowRegistry::instance().open(ExplanatoryNotesRequest{currentValue(0).toString()});
}

ui::PrintGridOptions Frm_HS::printOptions() const
{
    // Takes the title as it stands, with the row count that activated() puts into it.
    return GridSettings::listPrintOptions(session(), windowTitle());
}

void Frm_HS::print()
{
    ui::silently([this] { ui::PrintGridPreview(*m_grid, printOptions(), this); });
}

// The rows of the whole level record set, whatever the grid shows.
void Frm_HS::exportToExcel()
{
    if (!m_level)
        return;
    // The export reads the rows itself and reports a failed read; the cursor stays where it is.
    ui::silently([this] { ui::ExportToExcel(*m_level, this); });
}

// --- Grid events ---

void Frm_HS::gridRebound()
{
    // Forgets the last note before a row is selected. Rows read again arrive in the same model and
    // start on row 0 again, so currentRowChanged would otherwise see no change and keep the old
    // note.
    m_noteModel = nullptr;
    m_noteRow = -1;
    if (m_grid->recordCount() > 0)
        m_grid->setCurrentCell(0, 0);
    else
        currentRowChanged(-1);
}

// The note of the current row; a change of column alone changes nothing.
void Frm_HS::currentRowChanged(int row)
{
    if (!m_request.showNotes)
        return;
    QAbstractItemModel* rows = m_grid->sourceModel();
    // The model is compared as well as the row, because a column search can put other rows under
    // the same row number. A row of -1 always goes on, so that the box is emptied.
    if (row == m_noteRow && rows == m_noteModel && row >= 0)
        return;
    m_noteModel = rows;
    m_noteRow = row;
    const QVariant note = row >= 0 ? m_grid->cellValue(row, m_request.notesColumn - 1) : QVariant();
    const QString text = note.isNull() || !note.isValid() ? QString() : note.toString();
    TariffNoteText::fill(*m_notes->document(), text);
}

bool Frm_HS::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is ignored, but any further modifier, as in Ctrl+Shift+F, is not
        // accepted. Returning true keeps the key from reaching the grid itself.
        if (key->key() == Qt::Key_F && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            columnSearch();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Window events ---

void Frm_HS::activated()
{
    // Runs each time the window becomes active, so the count follows the record set then bound;
    // with none, the title is left alone.
    ui::silently([this] {
        if (m_level)
            setWindowTitle(TariffCaption::withCount(windowTitle(), m_level->rowCount()));
        m_grid->setFocus();
    });
}

bool Frm_HS::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        activated();
    return QWidget::event(event);
}

void Frm_HS::closeEvent(QCloseEvent* event)
{
    // The record set is released before closing() is sent, so receivers meet a window that no
    // longer holds any rows.
    release();
    ui::silently([this] { emit closing(); });
    event->accept();
}

} // namespace tarvix
