#include "Frm_CautareTabele.h"

#include "LookupWindows.h"

#include "core/TextFold.h"
#include "core/ValueHelpers.h"
#include "database/RecordSet.h"
#include "lookup/logic/LookupCopy.h"
#include "lookup/logic/TrailingOrderBy.h"
#include "reference/logic/TariffAtDate.h"
#include "session/AppState.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/LayoutExtra.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ReadOnlyList.h"
#include "widgets/RecordSetModel.h"
#include "widgets/ShowError.h"
#include "widgets/VbColor.h"
#include "widgets/WidenToText.h"
#include "widgets/WindowRegistry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace tarvix::lookup {

using ui::twips;

namespace {

constexpr int kTariffDescription = 3;
constexpr int kWidth = 9915, kHeight = 7215;

db::Database listDatabase(const LookupRequest& request)
{
    const AppState& state = FirmWindow::session();
    return request.tariffMode || !request.onFirmDatabase ? state.CommonConnection : state.FirmConnection;
}

} // namespace

Frm_CautareTabele::Frm_CautareTabele(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(ui::windowNameOf<LookupRequest>());
    setWindowTitle(QStringLiteral("Selectie / Cautare"));
    setModal(true);
    buildControls();
}

Frm_CautareTabele::~Frm_CautareTabele()
{
    m_grid->setSourceModel(nullptr);
    if (m_model)
        m_model->setRecordSet(nullptr);
}

void Frm_CautareTabele::buildControls()
{
    const AppState& state = session();
    const ui::LayoutExtra extra{state.LayoutExtraWidth, state.LayoutExtraHeight};
    setFixedSize(twips(kWidth + extra.width), twips(kHeight + extra.height));

    m_grid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("GridCautare"), 240, 240, 9495, 6255);
    ui::ReadOnlyList(*m_grid);
    QFont bold = m_grid->font();
    bold.setBold(true);
    m_grid->setFont(bold);
    m_grid->installEventFilter(this);

    m_hint = ui::placeTwips(
        new QLabel(QStringLiteral("[ENTER]  sau DUBLU CLICK- Pentru a selecta inregistrarea curenta    "), this),
        QStringLiteral("Label1"), 4680, 0, 5055, 255);
    m_hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_hint->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: white; }").arg(ui::vbColor(0x00FF0000).name()));
    ui::WidenToText(m_hint, Qt::AlignRight);

    m_typed = ui::placeTwips(new QLabel(this), QStringLiteral("Label2"), 120, 0, 0, 0);
    m_typed->setStyleSheet(QStringLiteral("QLabel { color: %1; background: black; font-weight: bold; }")
                               .arg(ui::vbColor(0x0000FF00).name()));

    m_search = ui::placeTwips(new ui::CommandButton(QStringLiteral("Cautare"), this), QStringLiteral("CmdCautare"), 480,
                              6600, 1215, 375);
    m_search->setAutoDefault(false);
    m_add = ui::placeTwips(new QPushButton(QStringLiteral("Adauga Inregistare Noua"), this), QStringLiteral("CmdAdd"),
                           4320, 6600, 2535, 375);
    m_add->setAutoDefault(false);
    m_add->setFont(bold);
    m_add->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(ui::vbColor(0x0000FFFF).name()));
    ui::WidenToText(m_add, Qt::AlignLeft);

    extra.grow(m_grid, Qt::Horizontal | Qt::Vertical);
    extra.shift({m_search, m_add}, Qt::Vertical);

    connect(m_search, &QPushButton::clicked, this, &Frm_CautareTabele::columnSearch);
    connect(m_add, &QPushButton::clicked, this, &Frm_CautareTabele::startAdding);
    connect(m_grid, &ui::DataGrid::headerClicked, this, &Frm_CautareTabele::sortBy);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (!m_adding)
            accept();
    });
    connect(m_grid, &ui::DataGrid::typeAheadHintChanged, this, [this](const QString& hint) {
        m_typed->setText(hint);
        m_typed->adjustSize();
    });
    connect(m_grid, &ui::DataGrid::rowUpdated, this, [this] { rowStored(); });
}

bool Frm_CautareTabele::apply(const Request& request)
{
    m_request = request;
    m_takenOver = false;
    m_grid->clearTypeAhead();
    m_typed->clear();
    db::RecordSetOptions options;
    try {
        if (m_request.tariffMode) {
            const db::RecordSetStatement tariff = tariffListStatement(commonDatabase(), m_request.tariffDate);
            options.sql = tariff.sql;
            options.params = tariff.params;
        } else {
            options.sql = m_request.sql;
            options.params = m_request.params;
            options.table = m_request.table;
            options.keyColumns = m_request.keyColumns;
        }
    } catch (const std::exception& e) {
        ui::showError(e, QString(), this);
        return false;
    }
    if (!openList(options))
        return false;
    bindList();
    m_add->setVisible(!m_request.tariffMode && !m_request.table.isEmpty());
    positionOnTypedValue();
    return true;
}

bool Frm_CautareTabele::openList(const db::RecordSetOptions& options)
{
    try {
        m_records = db::RecordSet::open(listDatabase(m_request), options);
        return true;
    } catch (const std::exception& e) {
        ui::showError(e, QString(), this);
        return false;
    }
}

void Frm_CautareTabele::bindList()
{
    if (m_model) {
        m_model->setRecordSet(m_records.get());
        m_grid->setSourceModel(m_model);
    } else {
        m_model = new ui::RecordSetModel(m_records.get(), this);
        ui::BindGridToRecordSet(*m_grid, *m_model, [] { return commonDatabase(); });
    }
    m_grid->events().beforeRowUpdate = [this](int row) { return beforeRowStored(row); };
}

// The first row whose first column begins with the typed code (without regard to case), else
// the first row.
void Frm_CautareTabele::positionOnTypedValue()
{
    if (m_grid->recordCount() == 0)
        return;
    int found = 0;
    if (!isMissing(m_request.value)) {
        for (int row = 0; row < m_grid->recordCount(); ++row) {
            if (TextFold::startsWith(m_grid->cellValue(row, 0).toString(), m_request.value)) {
                found = row;
                break;
            }
        }
    }
    m_grid->setCurrentCell(found, 0);
}

std::optional<LookupRow> Frm_CautareTabele::currentRow() const
{
    const int row = m_grid->currentRecord();
    if (row < 0 || row >= m_grid->recordCount())
        return std::nullopt;
    LookupRow picked;
    for (int column = 0; column < m_grid->fieldCount(); ++column) {
        picked.fields << m_grid->fieldName(column);
        picked.values << m_grid->cellValue(row, column);
    }
    return picked;
}

void Frm_CautareTabele::done(int result)
{
    takeOver();
    QDialog::done(result);
}

// The take-over of the current row, whichever way the window closes; an empty list copies
// nothing.
void Frm_CautareTabele::takeOver()
{
    if (m_takenOver)
        return;
    m_takenOver = true;
    if (m_adding)
        m_grid->commitEdits();
    const std::optional<LookupRow> row = currentRow();
    if (row) {
        try {
            QString text;
            if (m_request.tariffMode) {
                // The list shows the rates as texts; the line takes them as numbers from the
                // picked code's tariff row.
                const std::optional<TariffRow> tariff =
                    tariffRowAt(commonDatabase(), row->text(0), m_request.tariffDate);
                if (tariff)
                    LookupCopy::tariff(m_request, *tariff);
                text = LookupCopy::foundText(*row, kTariffDescription, QStringLiteral(" : "));
            } else {
                LookupCopy::pairs(m_request, *row);
                text = LookupCopy::foundText(*row, 1, QStringLiteral(" : "));
            }
            m_request.resultText = text;
            emit rowTakenOver(text);
        } catch (const std::exception& e) {
            ui::showError(e, QString(), this);
        }
    }
    if (m_request.target)
        m_request.target->takeFocus();
}

bool Frm_CautareTabele::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress && !m_adding) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A heading orders a code list by its column, ascending; the list's own ORDER BY goes for good
// and a column search in force is dropped.
void Frm_CautareTabele::sortBy(int column)
{
    if (m_request.tariffMode || m_adding || !m_records || column < 0 || column >= m_records->columnCount())
        return;
    if (const auto clause = TrailingOrderBy::split(m_request.sql))
        m_request.sql = clause->head();
    db::RecordSetOptions options = m_records->options();
    options.sql = m_request.sql;
    options.orderBy = {db::RecordSetSortKey{m_records->columns().at(column).name, false}};
    m_grid->setSourceModel(nullptr);
    m_model->setRecordSet(nullptr);
    if (openList(options))
        bindList();
    m_add->setVisible(!m_request.table.isEmpty());
    if (m_grid->recordCount() > 0)
        m_grid->setCurrentCell(0, column);
}

void Frm_CautareTabele::columnSearch()
{
    if (!m_records)
        return;
    SearchGridColumn(*m_grid, *m_records, m_request.tariffMode || !m_request.onFirmDatabase);
}

void Frm_CautareTabele::startAdding()
{
    if (m_request.tariffMode || m_request.table.isEmpty() || !m_records)
        return;
    if (m_grid->sourceModel() != m_model) // back to the list's own rows after a search
        bindList();
    m_adding = true;
    m_grid->setTypeAheadEnabled(false);
    m_grid->setAllowUpdate(true);
    m_grid->setAllowAddNew(true);
    m_grid->setFocus();
    m_grid->setCurrentCell(m_grid->recordCount(), 0);
}

bool Frm_CautareTabele::beforeRowStored(int row)
{
    if (!m_adding)
        return true;
    for (auto it = m_request.newRowValues.cbegin(); it != m_request.newRowValues.cend(); ++it)
        for (int column = 0; column < m_grid->fieldCount(); ++column)
            if (m_grid->fieldName(column).compare(it.key(), Qt::CaseInsensitive) == 0 && !isMissing(it.value()))
                m_grid->setCellValue(row, column, it.value());
    return true;
}

void Frm_CautareTabele::rowStored()
{
    if (!m_adding)
        return;
    m_adding = false;
    m_grid->setAllowUpdate(false);
    m_grid->setAllowAddNew(false);
    m_grid->setTypeAheadEnabled(true);
}

} // namespace tarvix::lookup
