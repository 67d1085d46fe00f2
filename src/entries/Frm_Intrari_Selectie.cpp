#include "Frm_Intrari_Selectie.h"

#include "stock/StockCriteriaPanel.h"

#include "database/TypedTextError.h"
#include "reports/logic/ReportRequest.h"
#include "session/AppState.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/Guarded.h"
#include "widgets/LayoutExtra.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ReadOnlyList.h"
#include "widgets/RecordSetModel.h"
#include "widgets/ShowError.h"
#include "widgets/WaitCursor.h"
#include "widgets/WindowRegistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>

namespace tarvix {

namespace {

using ui::MessageBox;

QLabel* stockLabel(const QString& text, QWidget* parent, int left, int top, int width)
{
    return ui::placeTwips(new QLabel(text, parent), QString(), left, top, width, 255);
}

void setUpStockColumns(ui::DataGrid& grid, const QList<entries::StockColumn>& columns)
{
    for (int i = 0; i < columns.size() && i < grid.fieldCount(); ++i) {
        ui::GridColumn setup = grid.column(i);
        if (!columns[i].caption.isEmpty())
            setup.caption = columns[i].caption;
        if (columns[i].widthTwips > 0)
            setup.widthTwips = columns[i].widthTwips;
        setup.alignment = columns[i].alignment;
        setup.format = columns[i].format;
        setup.hidden = columns[i].hidden;
        setup.locked = true;
        grid.setColumn(i, setup);
    }
}

// The criteria: the left column holds the period and the lists from the warehouse on, the
// middle one the numbers, dates, positions and the article (top to bottom: Document_Numar,
// Document_Data, Document_Pozitia, DV_Numar, DV_Data, Art_DV, Cod_MA_PF).
stock::StockCriteriaLayout criteriaLayout()
{
    stock::StockCriteriaLayout layout;
    layout.boxes = {{5760, 1920}, {5760, 1200}, {5760, 1560}, {5760, 840},  {5760, 120},  {5760, 480}, {5760, 2280},
                    {1980, 480},  {1980, 840},  {1980, 1200}, {1980, 1560}, {1980, 1920}, {1980, 2280}};
    layout.period = {1980, 120};
    layout.articleColumnWidths = {1000, 4000, 3000};
    layout.periodFirst = true;
    return layout;
}

} // namespace

Frm_Intrari_Selectie::Frm_Intrari_Selectie(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Intrari_Selectie"));
    setWindowTitle(QStringLiteral("Selectie Stoc Intrari"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(11880), ui::twips(8490));

    m_criteria = new stock::StockCriteriaPanel(criteriaLayout(), this);
    stockLabel(QStringLiteral(" - Toate datele se refera la intrari"), this, 7800, 180, 3900);
    m_onlyConsumed = ui::placeTwips(new QCheckBox(QStringLiteral("Doar inregistrarile de unde s-a consumat"), this),
                                    QStringLiteral("Check_Ramas"), 240, 2640, 4200, 315);
    auto* show = ui::placeTwips(new ui::CommandButton(QStringLiteral("Afiseaza Stoc"), this), QStringLiteral("CmdOK"),
                                8400, 960, 1600, 495);
    connect(show, &QPushButton::clicked, this, [this] { select(); });
    auto* print = ui::placeTwips(new ui::CommandButton(QStringLiteral("Tipareste"), this), QStringLiteral("CmdPrint"),
                                 10080, 960, 1600, 495);
    connect(print, &QPushButton::clicked, this, [this] { this->print(); });
    m_lineCondition = new QLabel(this);
    m_lineCondition->setObjectName(QStringLiteral("Txt_Conditie_Int"));
    m_lineCondition->hide();
    m_consumptionCondition = new QLabel(this);
    m_consumptionCondition->setObjectName(QStringLiteral("Txt_Conditie_Out"));
    m_consumptionCondition->hide();

    ui::placeTwips(new QLabel(QStringLiteral("INTRARI"), this), QStringLiteral("Label1"), 120, 3060, 3000, 255);
    m_lineGrid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("Grid_Intrari"), 120, 3320, 11600, 2400);
    ui::placeTwips(new QLabel(QStringLiteral("IESIRI"), this), QStringLiteral("Label2"), 120, 5820, 3000, 255);
    m_consumptionGrid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("Grid_Iesiri"), 120, 6080, 11600, 2300);
    for (ui::DataGrid* grid : {m_lineGrid, m_consumptionGrid}) {
        ui::ReadOnlyList(*grid, ui::ListTyping::Ignored);
        grid->hide();
    }
    m_lineModel = new ui::RecordSetModel(this);
    m_consumptionModel = new ui::RecordSetModel(this);
    const auto common = [] { return commonDatabase(); };
    ui::BindGridToRecordSet(*m_lineGrid, *m_lineModel, common);
    ui::BindGridToRecordSet(*m_consumptionGrid, *m_consumptionModel, common);
    connect(m_lineGrid, &ui::DataGrid::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (row != previousRow)
            showConsumption();
    });

    const AppState& state = session();
    const ui::LayoutExtra extra{state.LayoutExtraWidth, state.LayoutExtraHeight};
    extra.grow(m_lineGrid, Qt::Horizontal);
    extra.grow(m_consumptionGrid, Qt::Horizontal | Qt::Vertical);
    extra.grow(this, Qt::Horizontal | Qt::Vertical);
    setWindowState(windowState() | Qt::WindowMaximized);
    m_criteria->fillLists(session());
}

Frm_Intrari_Selectie::~Frm_Intrari_Selectie()
{
    release();
}

bool Frm_Intrari_Selectie::select()
{
    m_lineCondition->clear();
    m_consumptionCondition->clear();
    ui::WaitCursor wait;
    const db::Database firm = firmDatabase();
    entries::StockSelection selection;
    try {
        selection = entries::stockSelection(firm.dialect(), m_criteria->criterionBoxes(), m_criteria->start(),
                                            m_criteria->end(), m_onlyConsumed->isChecked());
    } catch (const entries::CriterionError& e) {
        MessageBox::show(entries::criterionRefusal(e), QStringLiteral("Mesaj"), MessageBox::Icon::Error);
        return false;
    } catch (const db::TypedTextError& e) {
        MessageBox::show(e.message(), QStringLiteral("Mesaj"), MessageBox::Icon::Error);
        return false;
    }
    if (selection.lines.isEmpty()) {
        MessageBox::show(QStringLiteral("Nu s-a selectat nici un criteriu"), QStringLiteral("Mesaj"),
                         MessageBox::Icon::Error);
        return false;
    }
    std::unique_ptr<db::RecordSet> lines;
    try {
        lines = db::RecordSet::open(firm, entries::stockLineOptions(selection));
    } catch (const std::exception& e) {
        ui::showError(e, QStringLiteral("Stocul nu a putut fi citit.\r\n"), this);
        return false;
    }
    release();
    if (lines->rowCount() == 0) {
        MessageBox::show(QStringLiteral("Nici o inregistrare nu corespunde selectiei"), MessageBox::titleMessage(),
                         MessageBox::Icon::Information);
        return false;
    }
    m_selection = selection;
    m_lines = std::move(lines);
    m_lineModel->setRecordSet(m_lines.get());
    setUpStockColumns(*m_lineGrid, entries::stockLineColumns());
    m_lineGrid->show();
    m_consumptionGrid->show();
    m_lineCondition->setText(selection.lines.conditionText);
    m_consumptionCondition->setText(selection.consumption.conditionText);
    showConsumption();
    return true;
}

void Frm_Intrari_Selectie::print()
{
    if (m_lineCondition->text().isEmpty() || m_consumptionCondition->text().isEmpty()) {
        bool anyCriterion = true; // a value that does not read: the display tells
        try {
            anyCriterion = !entries::stockSelection(firmDatabase().dialect(), m_criteria->criterionBoxes(),
                                                    m_criteria->start(), m_criteria->end(),
                                                    m_onlyConsumed->isChecked())
                                .lines.isEmpty();
        } catch (const entries::CriterionError&) {
        } catch (const db::TypedTextError&) {
        }
        if (anyCriterion) {
            if (!select())
                return;
        } else if (m_lineCondition->text().isEmpty()) {
            m_selection = entries::StockSelection(); // nothing shown and no criterion: every entry
        }
    }
    reports::ReportPayload payload;
    payload.detail = m_selection;
    ui::WindowRegistry::instance().open(reports::ReportRequest::builtIn(QStringLiteral("STOC_INTRARI"), payload));
}

void Frm_Intrari_Selectie::showConsumption()
{
    m_consumptionModel->setRecordSet(nullptr);
    m_consumption.reset();
    if (!m_lines || m_lines->position() < 0 || m_lines->position() >= m_lines->rowCount())
        return;
    const auto value = [&](const char* name) { return m_lines->value(m_lines->columnIndex(QLatin1String(name))); };
    db::EntryLineKey line;
    line.Document_Numar = value("Document_Numar").toString();
    line.Document_Data = value("Document_Data").toDate();
    line.Cod_Magazie = value("Cod_Magazie").toString();
    line.Cod_Intrare = value("Cod_Intrare").toString();
    line.Document_Pozitia = value("Document_Pozitia").toInt();
    ui::silently([&] {
        const db::Database firm = firmDatabase();
        const std::optional<db::RecordSetOptions> options =
            entries::stockConsumptionOptions(firm, m_selection, line, value("Cod_MA_PF").toString());
        if (!options)
            return; // no consumption rows yet
        m_consumption = db::RecordSet::open(firm, *options);
        m_consumptionModel->setRecordSet(m_consumption.get());
        setUpStockColumns(*m_consumptionGrid, entries::stockConsumptionColumns());
    });
}

void Frm_Intrari_Selectie::release()
{
    m_consumptionModel->setRecordSet(nullptr);
    m_consumption.reset();
    m_lineModel->setRecordSet(nullptr);
    m_lines.reset();
}

void Frm_Intrari_Selectie::closeEvent(QCloseEvent* event)
{
    release();
    event->accept();
}

} // namespace tarvix
