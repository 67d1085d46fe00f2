#include "Frm_Intrari_Taxare.h"

#include "reference/logic/CustomsCodeLists.h"

#include "entries/logic/TaxLineRecords.h"

#include "session/AppState.h"
#include "firmui/GridSettings.h"
#include "widgets/CodeListDropDown.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/ExcelExport.h"
#include "widgets/GridBinding.h"
#include "widgets/Guarded.h"
#include "widgets/LayoutExtra.h"
#include "widgets/PlaceTwips.h"
#include "widgets/PrintGridPreview.h"
#include "widgets/RecordSetModel.h"
#include "widgets/ShowError.h"

#include <QCloseEvent>

namespace tarvix {

namespace {

struct TaxColumn {
    const char* caption;
    int widthTwips;
    Qt::Alignment alignment;
    const char* format;
};

// The grid's columns in the order of the rows' fields; the entry key after them stays hidden.
const TaxColumn kTaxColumns[] = {
    {"Poz", 500, Qt::AlignLeft, ""},
    {"Cod Material", 1500, Qt::AlignLeft, ""},
    {"Denumire", 2400, Qt::AlignLeft, ""},
    {"Cantitate", 1200, Qt::AlignRight, "##,##0.0000"},
    {"Fel Taxa", 900, Qt::AlignHCenter, ""},
    {"Baza Impozitare", 1500, Qt::AlignRight, "##,##0.00"},
    {"Procent", 800, Qt::AlignRight, "##,##0.00"},
    {"Valoare", 1400, Qt::AlignRight, "##,##0.00"},
    {"MP", 600, Qt::AlignHCenter, ""},
};
constexpr int kTaxKindColumn = 4;
constexpr int kPaymentModeColumn = 8;

} // namespace

Frm_Intrari_Taxare::Frm_Intrari_Taxare(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Intrari_Taxare"));
    setWindowTitle(QStringLiteral("TAXARE"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(11880), ui::twips(8000));

    m_grid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("GridTaxare"), 120, 120, 11000, 6900);
    m_grid->setAllowAddNew(false);
    m_model = new ui::RecordSetModel(this);
    ui::BindGridToRecordSet(*m_grid, *m_model, [] { return commonDatabase(); });
    // A row is deleted after the grid's own question, "Stergeti inregistrarea ?".
    m_taxKinds = std::make_unique<CodeListDropDown>(
        this, QStringList{QStringLiteral("COD"), QStringLiteral("DESCRIERE")}, QList<int>{-1, 4500}, 6000);
    m_paymentModes = std::make_unique<CodeListDropDown>(
        this, QStringList{QStringLiteral("MP"), QStringLiteral("DESCRIERE")}, QList<int>{1000, 3500}, 5000);

    auto* print = ui::placeTwips(new ui::CommandButton(QStringLiteral("Tipareste"), this), QStringLiteral("CmdPrint"),
                                 120, 7200, 1500, 495);
    connect(print, &QPushButton::clicked, this, &Frm_Intrari_Taxare::print);
    auto* excel = ui::placeTwips(new ui::CommandButton(QStringLiteral("Transfera EXCEL"), this),
                                 QStringLiteral("Cmd_Excel"), 1740, 7200, 1800, 495);
    connect(excel, &QPushButton::clicked, this, &Frm_Intrari_Taxare::exportRows);

    const AppState& state = session();
    const ui::LayoutExtra extra{state.LayoutExtraWidth, state.LayoutExtraHeight};
    extra.grow(m_grid, Qt::Vertical);
    ui::LayoutExtra{state.LayoutExtraWidth / 2, 0}.shift({m_grid}, Qt::Horizontal);
    extra.shift({print, excel}, Qt::Vertical);
    extra.grow(this, Qt::Horizontal | Qt::Vertical);
    setWindowState(windowState() | Qt::WindowMaximized);
}

Frm_Intrari_Taxare::~Frm_Intrari_Taxare()
{
    release();
}

bool Frm_Intrari_Taxare::apply(const Request& request)
{
    release();
    m_mode = request.mode;
    setWindowTitle(entries::taxLinesCaption(request.key));
    const AppState& state = session();
    try {
        m_rows =
            db::RecordSet::open(state.FirmConnection, entries::taxLineOptions(request.key, m_mode != EditorMode::View));
    } catch (const std::exception& e) {
        ui::showError(e, QStringLiteral("Taxele documentului nu au putut fi citite.\r\n"), this);
        return false;
    }
    // The code lists; a list that cannot be read leaves its column to refuse every code.
    ui::silently([&] {
        m_taxKinds->setRows(CustomsCodeLists::taxes(state.CommonConnection));
    });
    ui::silently([&] {
        m_paymentModes->setRows(CustomsCodeLists::paymentModes(state.CommonConnection));
    });
    m_model->setRecordSet(m_rows.get());
    const bool editable = m_mode != EditorMode::View;
    m_grid->setAllowUpdate(editable);
    m_grid->setAllowDelete(editable);
    m_grid->setAllowAddNew(false);
    setUpColumns();
    return true;
}

void Frm_Intrari_Taxare::setUpColumns()
{
    const int shown = int(std::size(kTaxColumns));
    for (int i = 0; i < m_grid->fieldCount(); ++i) {
        ui::GridColumn setup = m_grid->column(i);
        if (i >= shown) {
            setup.hidden = true;
            m_grid->setColumn(i, setup);
            continue;
        }
        setup.caption = QString::fromLatin1(kTaxColumns[i].caption);
        setup.widthTwips = kTaxColumns[i].widthTwips;
        setup.alignment = kTaxColumns[i].alignment;
        setup.format = QString::fromLatin1(kTaxColumns[i].format);
        setup.locked = i < kTaxKindColumn;
        if (i == kTaxKindColumn)
            setup.dropDown = m_taxKinds->dropDown();
        if (i == kPaymentModeColumn)
            setup.dropDown = m_paymentModes->dropDown();
        m_grid->setColumn(i, setup);
    }
}

void Frm_Intrari_Taxare::print()
{
    const ui::PrintGridOptions options = GridSettings::printOptions(session(), windowTitle(), windowTitle());
    ui::silently([&] { ui::PrintGridPreview(*m_grid, options, this); });
}

void Frm_Intrari_Taxare::exportRows()
{
    if (m_rows)
        ui::silently([&] { ui::ExportToExcel(*m_rows, this); });
}

void Frm_Intrari_Taxare::release()
{
    if (m_model)
        m_model->setRecordSet(nullptr);
    m_rows.reset();
}

void Frm_Intrari_Taxare::closeEvent(QCloseEvent* event)
{
    release();
    event->accept();
}

} // namespace tarvix
