/*
 * Shows a master grid of codes from the common database above two detail grids, one for regimes
 * and one for tax rules, both opened from the codes' record set. The constructor works in a fixed
 * order: controls and empty models first, then the record sets, then the columns, which can be set
 * up only once a grid has its fields. While the window is open, moving the focus between grids
 * stores pending edits. Closing or destroying it takes the rows away from the models before the
 * record sets are freed.
 */
#include "Frm_Aditional_ASY.h"

#include "widgets/CodeListDropDown.h"

#include "reference/logic/AdditionalCodes.h"
#include "reference/logic/CustomsCodeLists.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/Guarded.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/RecordSetModel.h"
#include "widgets/VbColor.h"
#include "widgets/WidenToText.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>

namespace tarvix {

using ui::MessageBox;

namespace {

// The title strip is 240 twips high, so a grid placed 240 below the strip's top touches it: Label1
// at 240 goes with Grid_Aditionale at 480, Label2 and Label3 at 4080 with grids at 4320. A new
// height means moving the grids too.
QLabel* codeTitleLabel(QWidget* parent, const QString& name, const QString& text, int left, int top, int width)
{
    auto* label = ui::placeTwips(new QLabel(text, parent), name, left, top, width, 240);
    label->setStyleSheet(
        QStringLiteral("QLabel { font-weight: bold; background-color: %1; }").arg(ui::vbColor(0x00C0FFC0).name()));
    ui::WidenToText(label, Qt::AlignLeft);
    return label;
}

ui::GridColumn codeColumn(const QString& caption, int widthTwips, Qt::Alignment alignment)
{
    ui::GridColumn column;
    column.caption = caption;
    column.widthTwips = widthTwips;
    column.alignment = alignment;
    return column;
}

ui::GridColumn codeListColumn(const QString& caption, int widthTwips, Qt::Alignment alignment, const CodeListDropDown& list)
{
    ui::GridColumn column = codeColumn(caption, widthTwips, alignment);
    column.dropDown = list.dropDown();
    return column;
}

// The code column of the lower grids: filled from the current code, never shown.
ui::GridColumn linkColumn()
{
    ui::GridColumn column = codeColumn(QString(), 0, Qt::AlignLeft);
    column.hidden = true;
    column.locked = true;
    return column;
}

void setUpGrid(ui::DataGrid& grid, int headingLines)
{
    grid.setHeadingsBold(true);
    grid.setHeadingAlignment(Qt::AlignHCenter);
    // VB colors hold blue in the high byte and red in the low one, so 0x00C0E0FF is red FF, green
    // E0, blue C0, a light orange.
    grid.horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; font-weight: bold; }")
            .arg(ui::vbColor(0x00C0E0FF).name()));
    grid.setHeadingLines(headingLines);
}

// Editing a code or a regime starts only when the user says Yes (No is the default).
std::function<bool(int, int)> askBeforeEditing(QWidget* owner, const QString& question)
{
    // The row and column are ignored, so one question serves every cell. Cancel ends like No,
    // since only Yes gives true.
    return [owner, question](int, int) {
        return MessageBox::showWithDefault(question, QStringLiteral("Mesaj"), MessageBox::Icon::Question,
                                           MessageBox::Buttons::YesNoCancel, MessageBox::Answer::No, owner)
            == MessageBox::Answer::Yes;
    };
}

} // namespace

Frm_Aditional_ASY::Frm_Aditional_ASY(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_Aditional_ASY"));
    setWindowTitle(QStringLiteral("Coduri aditionale ASYCUDA"));
    resize(ui::twips(11520), ui::twips(8445));
    buildControls();
    openRecords();
    setupCodesGrid();
    setupRegimesGrid();
    setupTaxRulesGrid();
    // Adds the maximized flag to the current state instead of replacing it, so other state flags
    // stay set.
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Runs release() while the models still exist. They are children of the window, which Qt deletes
// after the unique_ptr members are gone, so without this call they would outlive the rows they
// were given.
Frm_Aditional_ASY::~Frm_Aditional_ASY()
{
    release();
}

void Frm_Aditional_ASY::buildControls()
{
    m_regimeList = std::make_unique<CodeListDropDown>(
        this, QStringList{QStringLiteral("REGIM"), QStringLiteral("DESCRIERE")}, QList<int>{1000, 5000}, 7000);
    m_taxList = std::make_unique<CodeListDropDown>(
        this, QStringList{QStringLiteral("COD"), QStringLiteral("DESCRIERE")}, QList<int>{-1, 4500}, 6000);
    m_paymentList = std::make_unique<CodeListDropDown>(
        this, QStringList{QStringLiteral("MP"), QStringLiteral("DESCRIERE")}, QList<int>{1000, 3500}, 5000);

    codeTitleLabel(this, QStringLiteral("Label1"), QStringLiteral("Coduri Aditionale Asycuda"), 720, 240, 9975);
    m_gridCodes = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("Grid_Aditionale"), 720, 480, 9975, 2655);
    codeTitleLabel(this, QStringLiteral("Label2"), QStringLiteral("Se aplica la regimurile:"), 720, 4080, 2175);
    m_gridRegimes = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("Grid_Regimuri"), 720, 4320, 2175, 3495);
    codeTitleLabel(this, QStringLiteral("Label3"), QStringLiteral("Modalitati de plata aferente codului aditional"), 4800,
               4080, 6015);
    m_gridRules = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("Grid_Aditional_MP"), 4800, 4320, 6015, 3615);

    // The models are bound while still empty; openRecords gives them their rows later.
    // commonDatabase is passed on as a function, not called here.
    m_codesModel = new ui::RecordSetModel(this);
    m_regimesModel = new ui::RecordSetModel(this);
    m_rulesModel = new ui::RecordSetModel(this);
    ui::BindGridToRecordSet(*m_gridCodes, *m_codesModel, commonDatabase);
    ui::BindGridToRecordSet(*m_gridRegimes, *m_regimesModel, commonDatabase);
    ui::BindGridToRecordSet(*m_gridRules, *m_rulesModel, commonDatabase);
    for (ui::DataGrid* grid : {m_gridCodes, m_gridRegimes, m_gridRules})
        grid->installEventFilter(this);
}

void Frm_Aditional_ASY::openRecords()
{
    ui::guarded([this] {
        // The codes come first because the other two are opened from *m_codes. When an opening
        // throws, the assignments after it are skipped, so those members stay null and their
        // models receive nullptr below.
        m_codes = AdditionalCodes::openCodes(commonDatabase());
        m_regimes = AdditionalCodes::openRegimes(commonDatabase(), *m_codes);
        m_rules = AdditionalCodes::openTaxRules(commonDatabase(), *m_codes);
    });
    m_codesModel->setRecordSet(m_codes.get());
    m_regimesModel->setRecordSet(m_regimes.get());
    m_rulesModel->setRecordSet(m_rules.get());
}

void Frm_Aditional_ASY::setupCodesGrid()
{
    ui::DataGrid& grid = *m_gridCodes;
    grid.setAllowUpdate(true);
    grid.setAllowAddNew(false);
    grid.setAllowDelete(false);
    setUpGrid(grid, 2);
    // Set before the field check, so the question is in place even when the method returns without
    // setting up columns.
    grid.events().beforeCellEdit = askBeforeEditing(this, QStringLiteral("Modificati codurile aditionale ?"));
    // Column indexes start at 0, so a field count equal to Description means that column does not
    // exist.
    if (grid.fieldCount() <= AdditionalCodes::Description)
        return;
    grid.setColumn(AdditionalCodes::Code, codeColumn(QStringLiteral("Cod"), 1000, Qt::AlignHCenter));
    // 9975 is the grid's width; taking off 2000 leaves 7975 for the description, which with 1000
    // for the code keeps 1000 twips free.
    ui::GridColumn description = codeColumn(QStringLiteral("Descriere"), qMax(0, 9975 - 2000), Qt::AlignLeft);
    description.locked = true;
    grid.setColumn(AdditionalCodes::Description, description);
}

void Frm_Aditional_ASY::setupRegimesGrid()
{
    ui::guarded([this] { m_regimeList->setRows(CustomsCodeLists::regimes(commonDatabase())); });
    ui::DataGrid& grid = *m_gridRegimes;
    grid.setAllowUpdate(true);
    grid.setAllowAddNew(true);
    grid.setAllowDelete(true);
    setUpGrid(grid, 1);
    grid.events().beforeCellEdit =
        askBeforeEditing(this, QStringLiteral("Modificati regimuri vamale - codurile aditionale ?"));
    if (grid.fieldCount() <= AdditionalCodes::RegimeCode)
        return;
    grid.setColumn(0, linkColumn());
    grid.setColumn(AdditionalCodes::RegimeCode,
                   codeListColumn(QStringLiteral("Regim vamal"), 1300, Qt::AlignLeft, *m_regimeList));
}

// Sets no beforeCellEdit, so unlike the codes and regimes grids this one asks no question from
// here before an edit.
void Frm_Aditional_ASY::setupTaxRulesGrid()
{
    // Two separate guarded calls: in a single one, an exception from the taxes would skip the
    // payment modes as well.
    ui::guarded([this] { m_taxList->setRows(CustomsCodeLists::taxes(commonDatabase())); });
    ui::guarded([this] { m_paymentList->setRows(CustomsCodeLists::paymentModes(commonDatabase())); });
    ui::DataGrid& grid = *m_gridRules;
    grid.setAllowUpdate(true);
    grid.setAllowAddNew(true);
    grid.setAllowDelete(true);
    setUpGrid(grid, 2);
    // Tests RulePercent alone, so it covers the other columns set below only as long as that index
    // is the highest of them.
    if (grid.fieldCount() <= AdditionalCodes::RulePercent)
        return;
    grid.setColumn(0, linkColumn());
    grid.setColumn(AdditionalCodes::RuleTax,
                   codeListColumn(QStringLiteral("Cod Taxa"), 1200, Qt::AlignHCenter, *m_taxList));
    // Both payment columns use m_paymentList, so the one load above serves them both.
    grid.setColumn(AdditionalCodes::RuleDefinitivePayment,
                   codeListColumn(QStringLiteral("Cod MP Definitiv"), 1200, Qt::AlignHCenter, *m_paymentList));
    grid.setColumn(AdditionalCodes::RuleSuspensivePayment,
                   codeListColumn(QStringLiteral("Cod MP Suspensiv"), 1200, Qt::AlignHCenter, *m_paymentList));
    grid.setColumn(AdditionalCodes::RulePercent,
                   codeColumn(QStringLiteral("Procent Aplicare"), 1200, Qt::AlignHCenter));
}

// The regimes and rules belong to a stored code: going into one grid stores the rows being
// edited in the others; a refusal keeps the focus where the change is.
bool Frm_Aditional_ASY::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Going from the codes to the regimes, for example, commits the codes grid and then the
        // rules grid, and skips the regimes grid that is receiving the focus. The first refusal
        // ends the loop, so grids after it are not committed in this pass.
        for (ui::DataGrid* grid : {m_gridCodes, m_gridRegimes, m_gridRules}) {
            if (grid != watched && !grid->commitEdits()) {
                grid->setFocus();
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Frm_Aditional_ASY::release()
{
    // The models let go first, because they were given plain pointers to record sets that the
    // resets below destroy.
    for (ui::RecordSetModel* model : {m_rulesModel, m_regimesModel, m_codesModel})
        if (model)
            model->setRecordSet(nullptr);
    // Rules and regimes were opened from the codes, so the codes are freed last.
    m_rules.reset();
    m_regimes.reset();
    m_codes.reset();
}

// Frees the rows at close, since Qt keeps a closed widget alive unless told to delete it. From
// then on codes() returns nullptr, and the destructor's later release() finds the record sets
// already null.
void Frm_Aditional_ASY::closeEvent(QCloseEvent* event)
{
    release();
    event->accept();
}

} // namespace tarvix
