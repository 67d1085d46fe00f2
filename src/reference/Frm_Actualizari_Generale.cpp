#include "Frm_Actualizari_Generale.h"

#include "reference/logic/ReferenceTableRules.h"
#include "reference/logic/UnitEditorRequest.h"

#include "core/ValueHelpers.h"
#include "database/RecordSet.h"
#include "lookup/LookupCellCode.h"
#include "lookup/logic/LookupRequest.h"
#include "reference/logic/ArticleUnits.h"
#include "session/AppState.h"
#include "firmui/GridSettings.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/ExcelExport.h"
#include "widgets/GridBinding.h"
#include "widgets/GridDelegate.h"
#include "widgets/GridDropDown.h"
#include "widgets/GridEvents.h"
#include "widgets/GridModelAdapter.h"
#include "widgets/Guarded.h"
#include "widgets/LayoutExtra.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/RecordSetModel.h"
#include "widgets/ShowError.h"
#include "widgets/VbColor.h"
#include "widgets/WidenToText.h"
#include "widgets/WindowRegistry.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>

namespace tarvix {

using ui::MessageBox;

namespace {

const QString kWindowName = QStringLiteral("Frm_Actualizari_Generale");
constexpr int kButtonsTop = 7560, kButtonHeight = 375;

// Positions the rules address.
constexpr int kCodeColumn = 0;
constexpr int kBaseUnitColumn = 3;       // articles: the base unit
constexpr int kTariffCodeColumn = 4; // articles: the customs code
constexpr int kGroupColumn = 7;      // articles: the group
constexpr int kAdditionalColumn = 4; // restrictions: the additional flag
constexpr int kPriceColumn = 3;      // labour prices: the unit price
constexpr int kGuarantorColumn = 0;  // guarantee letters: the guarantor's fiscal code
constexpr int kCancelledColumn = 6;  // guarantee letters: cancelled
constexpr int kBrokerColumn = 7;     // guarantee letters: a broker's letter

bool isArticles(int type)
{
    return type == 3 || type == 4 || type == 5;
}

} // namespace

Frm_Actualizari_Generale::Frm_Actualizari_Generale(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Actualizari - Generale"));
    resize(ui::twips(11880), ui::twips(8250));
    buildControls();
    wireRules();
    setWindowState(windowState() | Qt::WindowMaximized);
    // The buttons under the grid go down by the screen's extra height, once.
    const AppState& state = session();
    const ui::LayoutExtra extra{state.LayoutExtraWidth, state.LayoutExtraHeight};
    extra.shift({m_allRecords, m_search, m_dataView, m_print, m_excel}, Qt::Vertical);
}

Frm_Actualizari_Generale::~Frm_Actualizari_Generale()
{
    release();
}

void Frm_Actualizari_Generale::buildControls()
{
    m_grid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("Grid_Actualizare"), kReferenceGridLeft,
                            kReferenceGridTop, kReferenceGridWidth, kReferenceGridHeight);
    m_grid->installEventFilter(this);

    auto button = [this](const QString& name, const QString& text, int left, int width) {
        return ui::placeTwips(new ui::CommandButton(text, this), name, left, kButtonsTop, width, kButtonHeight);
    };
    m_allRecords = button(QStringLiteral("CmdToateInreg"), QStringLiteral("Toate inregistrarile"), 480, 2055);
    m_search = button(QStringLiteral("CmdCautare"), QStringLiteral("Cautare"), 2880, 1215);
    m_dataView = button(QStringLiteral("CmdDataView"), QStringLiteral("Vizualizare Tabel"), 4920, 2175);
    m_print = button(QStringLiteral("CmdPrint"), QStringLiteral("Tipareste"), 7680, 1575);
    m_excel = button(QStringLiteral("Cmd_Excel"), QStringLiteral("Transfera EXCEL"), 9360, 2055);
    m_dataView->hide();

    const QString blue = QStringLiteral("color: %1;").arg(ui::vbColor(ui::kRequiredColumnColor).name());
    m_requiredLegend =
        ui::placeTwips(new QLabel(QStringLiteral("Toate coloanele cu albastru sunt obligatoriu de completat"), this),
                       QStringLiteral("Label1_0"), 480, 0, 4455, 240);
    m_escLegend = ui::placeTwips(new QLabel(QStringLiteral("[ESC] - pentru a anula datele introduse intr-o casuta ; "
                                                           "2 X [ESC] - pentru a anula inregistrarea curenta"),
                                            this),
                                 QStringLiteral("Label1_1"), 5040, 0, 6375, 240);
    for (QLabel* legend : {m_requiredLegend, m_escLegend}) {
        legend->setStyleSheet(blue);
        ui::WidenToText(legend, Qt::AlignLeft);
    }
    // The second legend starts where the design puts it, or after the first when that one's
    // text needs the room, and ends where the grid does: its text goes on over a second line
    // when it needs one, and the grid then starts under it.
    const int gap = ui::twips(120);
    const int left = qMax(m_escLegend->x(), m_requiredLegend->geometry().right() + gap);
    const int width = ui::twips(kReferenceGridLeft + kReferenceGridWidth) - left;
    if (m_escLegend->width() > width) {
        m_escLegend->setWordWrap(true);
        m_escLegend->setGeometry(left, m_escLegend->y(), width, m_escLegend->heightForWidth(width));
    } else {
        m_escLegend->move(left, m_escLegend->y());
    }
    m_gridTopTwips = qMax(kReferenceGridTop, (m_escLegend->geometry().bottom() + 2) * 15);

    connect(m_allRecords, &QPushButton::clicked, this, &Frm_Actualizari_Generale::allRecords);
    connect(m_search, &QPushButton::clicked, this, &Frm_Actualizari_Generale::columnSearch);
    connect(m_dataView, &QPushButton::clicked, this, &Frm_Actualizari_Generale::switchView);
    connect(m_print, &QPushButton::clicked, this, &Frm_Actualizari_Generale::print);
    connect(m_excel, &QPushButton::clicked, this, &Frm_Actualizari_Generale::exportToExcel);
    connect(m_grid, &ui::DataGrid::headerClicked, this, &Frm_Actualizari_Generale::headingClicked);
}

void Frm_Actualizari_Generale::wireRules()
{
    ui::GridEvents& events = m_grid->events();
    events.beforeCellEdit = [this](int row, int column) { return beforeCellEdit(row, column); };
    events.beforeRowUpdate = [this](int row) { return beforeRowUpdate(row); };
    events.beforeCellUpdate = [this](ui::GridCellChange& change) { return checkTypedCode(change); };
    events.beforeDelete = [this](int row) { return beforeDelete(row); };
    connect(m_grid, &ui::DataGrid::cellUpdated, this, &Frm_Actualizari_Generale::cellUpdated);
    connect(m_grid, &ui::DataGrid::buttonClicked, this, [this](int row, int column) {
        if (m_layout.unitButtonColumn >= 0 && column == m_grid->adapter()->sourceColumnCount()
            && m_grid->adapter()->isUnbound(column))
            openUnits(row);
    });
}

bool Frm_Actualizari_Generale::apply(const Request& request)
{
    const auto table = ReferenceTables::find(request.table, firmFiscalCode());
    if (!table) {
        MessageBox::show(QStringLiteral("Tabel de actualizat necunoscut: %1").arg(request.table),
                         MessageBox::titleError(), MessageBox::Icon::Error);
        return false;
    }
    // A row being typed is stored first, or given up when it is refused.
    if (m_records && !m_grid->commitEdits())
        m_grid->cancelRowChanges();
    m_table = *table;
    return setUp();
}

db::Database Frm_Actualizari_Generale::database() const
{
    const AppState& state = session();
    return m_table.database == ReferenceDatabase::Common ? state.CommonConnection : state.FirmConnection;
}

// The table's set-up: caption, lists, rows, columns, the grid's place and view.
bool Frm_Actualizari_Generale::setUp()
{
    release();
    m_layout = referenceLayout(m_table.type);
    m_grid->setAllowUpdate(true);
    m_grid->setAllowAddNew(m_table.addsAndDeletes);
    m_grid->setAllowDelete(m_table.addsAndDeletes);
    m_grid->setHeadingsBold(true);
    m_dataView->setVisible(m_table.type == 2);
    setWindowTitle(m_table.caption);

    const db::Database db = database();
    if (!openLists(db))
        return false;
    try {
        m_records = db::RecordSet::open(db, m_table.options);
    } catch (const std::exception& e) {
        ui::showError(e, QString(), this);
        release();
        return false;
    }
    if (m_model) {
        m_model->setRecordSet(m_records.get());
        m_grid->setSourceModel(m_model);
    } else {
        m_model = new ui::RecordSetModel(m_records.get(), this);
        ui::BindGridToRecordSet(*m_grid, *m_model, [] { return commonDatabase(); });
    }
    applyLayout();
    showDataViewCaption();
    return true;
}

bool Frm_Actualizari_Generale::openLists(const db::Database& db)
{
    for (const ReferenceList& list : m_layout.lists) {
        db::RecordSetOptions options;
        options.sql = list.sql;
        try {
            List opened;
            opened.rows = db::RecordSet::open(db, options);
            opened.model = new ui::RecordSetModel(opened.rows.get(), this);
            m_lists[list.name] = std::move(opened);
        } catch (const std::exception& e) {
            ui::showError(e, QString(), this);
            release();
            return false;
        }
    }
    return true;
}

void Frm_Actualizari_Generale::applyLayout()
{
    for (const ReferenceList& list : m_layout.lists) {
        auto dropDown = std::make_shared<ui::GridDropDown>(m_lists.at(list.name).model, 0);
        dropDown->captions = {QStringLiteral("Cod"), QStringLiteral("Descriere")};
        dropDown->opensWhileTyping = list.opensWhileTyping;
        dropDown->emptyAllowed = list.emptyAllowed;
        m_layout.columns[list.column].dropDown = dropDown;
    }
    // Every position takes this table's set-up (a column it does not name, the grid's default).
    m_grid->adapter()->setUnboundColumnCount(0);
    const int fields = m_grid->fieldCount();
    const int positions = qMax(fields, m_layout.columns.isEmpty() ? 0 : m_layout.columns.lastKey() + 1);
    for (int column = 0; column < positions; ++column)
        m_grid->setColumn(column, m_layout.columns.value(column));
    // The articles' units: a button on every row after the table's last field.
    if (m_layout.unitButtonColumn >= 0 && fields < m_layout.unitButtonColumn + 1) {
        ui::GridColumn units;
        units.caption = QStringLiteral("UM Suplimentare");
        units.widthTwips = 1200;
        units.button = ui::GridButton::Cell;
        units.buttonText = QStringLiteral("UM ->");
        units.buttonBold = true;
        m_grid->addUnboundColumn(units);
    } else {
        m_layout.unitButtonColumn = -1;
    }

    if (m_layout.headingsCentred)
        m_grid->setHeadingAlignment(Qt::AlignHCenter);
    else if (m_layout.headingsLeft)
        m_grid->setHeadingAlignment(Qt::AlignLeft);
    if (m_layout.rowHeightTwips > 0)
        m_grid->setRowHeightTwips(m_layout.rowHeightTwips);
    m_grid->setTransposed(m_layout.transposed);
    placeGrid();
}

// The set-up's place and width, and the room of a larger screen.
void Frm_Actualizari_Generale::placeGrid()
{
    const AppState& state = session();
    const int left = m_layout.gridLeftTwips >= 0 ? m_layout.gridLeftTwips : kReferenceGridLeft;
    const int width = m_layout.gridWidthTwips >= 0 ? m_layout.gridWidthTwips : kReferenceGridWidth;
    ui::placeTwips(m_grid, left, m_gridTopTwips, width + state.LayoutExtraWidth,
                   kReferenceGridHeight - (m_gridTopTwips - kReferenceGridTop) + state.LayoutExtraHeight);
}

void Frm_Actualizari_Generale::release()
{
    if (m_grid)
        m_grid->setSourceModel(nullptr);
    if (m_model)
        m_model->setRecordSet(nullptr);
    m_records.reset();
    for (auto& [name, list] : m_lists) {
        list.model->setRecordSet(nullptr);
        delete list.model;
    }
    m_lists.clear();
}

QVariant Frm_Actualizari_Generale::cell(int row, int column) const
{
    return m_grid->cellValue(row, column);
}

// --- Rules ---

bool Frm_Actualizari_Generale::beforeCellEdit(int row, int column)
{
    // A labour price gets 0 as soon as its row is edited.
    if (m_table.type == 9 && !m_grid->isAddRow(row) && isMissing(cell(row, kPriceColumn)))
        m_grid->setCellValue(row, kPriceColumn, 0);
    const QVariant code = cell(row, kCodeColumn);
    if (column != kCodeColumn || isMissing(code))
        return true;
    return MessageBox::show(QStringLiteral("Modificati valoarea curenta ?  -  ") + code.toString(),
                            QStringLiteral("Mesaj"), MessageBox::Icon::Question, MessageBox::Buttons::YesNoCancel, this)
        == MessageBox::Answer::Yes;
}

void Frm_Actualizari_Generale::cellUpdated(int row, int column)
{
    Q_UNUSED(column)
    const int type = m_table.type;
    if (type == 3 || type == 4) {
        const QString group = type == 3 ? QStringLiteral("MA") : QStringLiteral("PF");
        if (cell(row, kGroupColumn).toString() != group)
            m_grid->setCellValue(row, kGroupColumn, group);
    }
    if (type == 9 && isMissing(cell(row, kPriceColumn)))
        m_grid->setCellValue(row, kPriceColumn, 0);
    if (isArticles(type))
        applyUnitLock(row);
}

// The base unit of an article whose units name one is that unit, and cannot be typed; any
// other article's base unit may be typed. The lock is the whole column's.
void Frm_Actualizari_Generale::applyUnitLock(int row)
{
    const QVariant code = cell(row, kCodeColumn);
    if (ui::CheckRequired(code, QStringLiteral("Cod"), ui::ShowRequiredMessage))
        return;
    ui::silently([&] {
        const QString unit =
            ArticleUnits::baseUnit(firmDatabase(), code.toString()).value_or(QStringLiteral("0"));
        ui::GridColumn setup = m_grid->column(kBaseUnitColumn);
        setup.locked = unit != QLatin1String("0");
        m_grid->setColumn(kBaseUnitColumn, setup);
        if (setup.locked && cell(row, kBaseUnitColumn).toString() != unit)
            m_grid->setCellValue(row, kBaseUnitColumn, unit);
    });
}

// A code typed where a table keeps a code of a list (an article's customs code and country of
// origin, a partner's country code) is checked as the document grids check theirs: found, the
// list's own spelling is stored; not found, the pick list; nothing picked, the code is refused
// and the user keeps typing. An emptied cell needs no check.
bool Frm_Actualizari_Generale::checkTypedCode(ui::GridCellChange& change)
{
    if (!m_records || change.column < 0 || change.column >= int(m_records->columns().size()) || isMissing(change.newValue))
        return true;
    const QString field = m_records->columns().at(change.column).name;
    const QString typed = change.newValue.toString().trimmed();
    QString result;
    if (field.compare(QLatin1String("Cod_Vamal"), Qt::CaseInsensitive) == 0) {
        // The code as it will be saved (eleven characters) is the one looked up in today's tariff.
        change.newValue = ReferenceTableRules::NormalizeTariffCode(typed);
        const lookup::LookupRequest tariff = lookup::tariffRequest(QDate::currentDate(), change.column);
        return lookup::CheckTypedCode(*m_grid, change, tariff, tariff, result);
    }
    if (field.compare(QLatin1String("Tara_Orig"), Qt::CaseInsensitive) == 0
        || field.compare(QLatin1String("Cod_Tara_Partener"), Qt::CaseInsensitive) == 0)
        return lookup::CheckTypedListCode(*m_grid, change, commonDatabase().dialect(), QStringLiteral("Tari"),
                                          QStringLiteral("Tara_COD"), QStringLiteral("Tara_DESC"), typed, result);
    return true;
}

bool Frm_Actualizari_Generale::beforeRowUpdate(int row)
{
    auto setIfDifferent = [this, row](int column, const QVariant& value) {
        const QVariant now = cell(row, column);
        if (isMissing(now) || now.toString() != value.toString())
            m_grid->setCellValue(row, column, value);
    };
    auto falseWhenMissing = [this, row](int column) {
        if (isMissing(cell(row, column)))
            m_grid->setCellValue(row, column, 0);
    };
    switch (m_table.type) {
    case 3:
    case 4:
    case 5:
        if (m_table.type == 5
            && ui::CheckRequired(cell(row, kGroupColumn), QStringLiteral("Grupa"), ui::ShowRequiredMessage))
            return false;
        if (m_table.type != 5)
            setIfDifferent(kGroupColumn, m_table.type == 3 ? QStringLiteral("MA") : QStringLiteral("PF"));
        setIfDifferent(kTariffCodeColumn, ReferenceTableRules::NormalizeTariffCode(cell(row, kTariffCodeColumn)));
        return true;
    case 8:
        falseWhenMissing(kAdditionalColumn);
        return true;
    case 9:
        falseWhenMissing(kPriceColumn);
        return true;
    case 10: {
        falseWhenMissing(kCancelledColumn);
        falseWhenMissing(kBrokerColumn);
        const QString refusal = ReferenceTableRules::guaranteeLetterRefusal(
            cell(row, kGuarantorColumn).toString(), ui::GridDelegate::isTicked(cell(row, kBrokerColumn)),
            firmFiscalCode());
        if (refusal.isEmpty())
            return true;
        MessageBox::show(refusal, MessageBox::titleMessage(), MessageBox::Icon::Error, MessageBox::Buttons::Ok, this);
        return false;
    }
    default:
        return true;
    }
}

// The report catalogue keeps its rows: its deletes are refused without a word. Every other
// table asks the grid's question.
bool Frm_Actualizari_Generale::beforeDelete(int row)
{
    Q_UNUSED(row)
    return m_table.addsAndDeletes;
}

// The units of the row's article, in their own window. The article is stored first: its units
// belong to a stored article.
void Frm_Actualizari_Generale::openUnits(int row)
{
    if (!m_grid->commitEdits())
        return;
    const QVariant code = cell(row, kCodeColumn);
    if (ui::CheckRequired(code, QStringLiteral("Cod"), ui::ShowRequiredMessage))
        return;
    ui::WindowRegistry::instance().open(UnitEditorRequest{code.toString(), cell(row, kBaseUnitColumn).toString()});
}

// --- Commands ---

void Frm_Actualizari_Generale::allRecords()
{
    if (m_records && !m_grid->commitEdits())
        return;
    setUp();
    m_grid->setFocus();
}

void Frm_Actualizari_Generale::columnSearch()
{
    if (!m_records || !m_grid->commitEdits())
        return;
    // The column search itself warns about a column that holds no text.
    ui::silently([this] { emit columnSearchRequested(m_grid, m_records.get(), onCommonDatabase()); });
}

void Frm_Actualizari_Generale::switchView()
{
    if (m_table.type != 2)
        return;
    m_grid->setTransposed(!m_grid->isTransposed());
    showDataViewCaption();
    m_grid->setFocus();
}

// The button names the view a click switches to.
void Frm_Actualizari_Generale::showDataViewCaption()
{
    m_dataView->setText(m_grid->isTransposed() ? QStringLiteral("Vizualizare Normala")
                                               : QStringLiteral("Vizualizare Inversata"));
}

// A heading click orders the table's rows by the column and shows them again (the rows a
// search found give way to the whole table). The ninth and tenth columns, where the articles'
// units button stands, and the view of fields as rows are never sorted.
void Frm_Actualizari_Generale::headingClicked(int column)
{
    if (column == 8 || column == 9 || m_grid->isTransposed() || !m_records || column >= m_records->columnCount())
        return;
    if (!m_grid->commitEdits())
        return;
    ui::guarded([&] {
        m_records->setSort({{m_records->columns().at(column).name, false}});
        if (m_grid->sourceModel() != m_model)
            m_grid->setSourceModel(m_model);
    });
}

ui::PrintGridOptions Frm_Actualizari_Generale::printOptions() const
{
    return GridSettings::listPrintOptions(session(), windowTitle());
}

void Frm_Actualizari_Generale::print()
{
    ui::silently([this] { ui::PrintGridPreview(*m_grid, printOptions(), this); });
}

// The table's rows as last read or sorted, whatever the grid shows.
void Frm_Actualizari_Generale::exportToExcel()
{
    if (!m_records || !m_grid->commitEdits())
        return;
    ui::silently([this] { ui::ExportToExcel(*m_records, this); });
}

// --- Window events ---

bool Frm_Actualizari_Generale::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            columnSearch();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool Frm_Actualizari_Generale::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        m_grid->setFocus();
    return QWidget::event(event);
}

void Frm_Actualizari_Generale::closeEvent(QCloseEvent* event)
{
    // What was typed is stored; a row the rules or the database refuse is given up.
    if (m_records && !m_grid->commitEdits())
        m_grid->cancelRowChanges();
    release();
    ui::silently([this] { emit closing(); });
    event->accept();
}

} // namespace tarvix
