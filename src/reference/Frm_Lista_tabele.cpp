/*
 * Runs a query on the common connection and lists its rows read-only, with type-ahead find,
 * printing and Excel export. apply opens the record set through openRecords, then sets the title
 * and the captions of the first two columns. One model stays bound to the grid for the window's
 * life, while the record set behind it is swapped by openRecords and dropped by release; the model
 * has to let go of it first each time. The record count enters the title later, when the window
 * becomes active.
 */
#include "Frm_Lista_tabele.h"

#include "reference/logic/TariffCaption.h"

#include "database/DbError.h"
#include "session/AppState.h"
#include "firmui/GridSettings.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/ExcelExport.h"
#include "widgets/GridBinding.h"
#include "widgets/LayoutExtra.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/PrintGridPreview.h"
#include "widgets/ReadOnlyList.h"
#include "widgets/RecordSetModel.h"
#include "widgets/VbColor.h"

#include <QCloseEvent>
#include <QLabel>

namespace tarvix {

Frm_Lista_tabele::Frm_Lista_tabele(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_Lista_tabele"));
    setWindowTitle(QStringLiteral("Form1"));
    buildControls();
    setWindowState(windowState() | Qt::WindowMaximized);
    // Needs the controls to exist already, as it moves and enlarges them from their design
    // positions.
    fitToScreen(session().LayoutExtraHeight);
}

// The record set is opened first because setCodeColumns works on the fields of the bound grid.
// After a failure the title and the columns stay as they were.
bool Frm_Lista_tabele::apply(const Request& request)
{
    openRecords(request.sql);
    if (loadFailed()) {
        ui::MessageBox::error(QStringLiteral("Lista nu a putut fi citita.\r\n") + m_loadError);
        return false;
    }
    setWindowTitle(request.caption);
    setCodeColumns(request.descriptionCaption);
    return true;
}

// The code column 1500 twips wide, the description the grid's width less the code and 600.
void Frm_Lista_tabele::setCodeColumns(const QString& descriptionCaption)
{
    // With fewer than two fields there is no code and description pair to set up, and the grid
    // keeps its own captions.
    if (m_grid->fieldCount() < 2)
        return;
    const int codeWidth = 1500;
    ui::GridColumn code = m_grid->column(0);
    code.caption = QStringLiteral("COD");
    code.widthTwips = codeWidth;
    m_grid->setColumn(0, code);
    ui::GridColumn description = m_grid->column(1);
    description.caption = descriptionCaption;
    // The grid's width is in pixels and is turned into twips at 15 to the pixel. For a grid 697
    // pixels wide this gives 10455 - 1500 - 600 = 8355; qMax keeps a very narrow grid from
    // yielding a negative width.
    description.widthTwips = qMax(0, m_grid->width() * 15 - codeWidth - 600);
    m_grid->setColumn(1, description);
}

// The model is a child object and outlives m_records, which is destroyed with the members before
// QWidget deletes its children. Releasing here keeps the model from holding a pointer to a deleted
// record set.
Frm_Lista_tabele::~Frm_Lista_tabele()
{
    release();
}

void Frm_Lista_tabele::buildControls()
{
    resize(ui::twips(12375), ui::twips(8655));

    // The hint stands below the grid in the stacking order, as in the design.
    m_hint = new QLabel(QStringLiteral("Pentru cautare tastati inceputul de cuvint pe care doriti sa-l gasiti."), this);
    m_hint->setObjectName(QStringLiteral("Label4"));
    m_hint->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(ui::vbColor(0x00FF0000).name()));
    ui::placeTwips(m_hint, 960, 7560, 10575, 255);

    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("ListaDate"));
    ui::placeTwips(m_grid, 960, 360, 10455, 7095);

    m_print = new ui::CommandButton(QStringLiteral("Tipareste"), this);
    m_print->setObjectName(QStringLiteral("CmdPrint"));
    ui::placeTwips(m_print, 7560, 7680, 1575, 375);
    connect(m_print, &QPushButton::clicked, this, &Frm_Lista_tabele::print);

    m_excel = new ui::CommandButton(QStringLiteral("Transfera EXCEL"), this);
    m_excel->setObjectName(QStringLiteral("Cmd_Excel"));
    ui::placeTwips(m_excel, 9360, 7680, 2055, 375);
    connect(m_excel, &QPushButton::clicked, this, &Frm_Lista_tabele::exportToExcel);

    m_typed = new QLabel(this);
    m_typed->setObjectName(QStringLiteral("Label2"));
    QFont bold = m_typed->font();
    bold.setBold(true);
    m_typed->setFont(bold);
    m_typed->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; }")
                               .arg(ui::vbColor(0x0000FF00).name(), ui::vbColor(0x00000000).name()));
    m_typed->move(ui::twips(120), ui::twips(120));
    m_typed->adjustSize();

    // The grid only reads; typing finds a row.
    ui::ReadOnlyList(*m_grid);
    // The label is resized with each hint, so its coloured background is only as wide as the typed
    // text.
    connect(m_grid, &ui::DataGrid::typeAheadHintChanged, this, [this](const QString& hint) {
        m_typed->setText(hint);
        m_typed->adjustSize();
    });
}

void Frm_Lista_tabele::openRecords(const QString& sql)
{
    release();
    m_loadError.clear();
    AppState& state = session();
    // Remembers whether an earlier call has already bound the grid; a second binding is not
    // needed, since later calls only change the record set inside the same model.
    const bool bound = m_model != nullptr;
    if (!m_model)
        m_model = new ui::RecordSetModel(this);
    try {
        db::RecordSetOptions options;
        options.sql = sql;
        m_records = db::RecordSet::open(state.CommonConnection, options);
    } catch (const db::DbError& e) {
        m_loadError = e.message();
    } catch (const std::exception& e) {
        m_loadError = QString::fromUtf8(e.what());
    }
    // After a failed open m_records is null, so the model is given no record set and m_loadError
    // tells apply about the failure.
    m_model->setRecordSet(m_records.get());
    if (!bound)
        ui::BindGridToRecordSet(*m_grid, *m_model, [] { return commonDatabase(); });
}

// Only the height changes; the extra width is zero. Grid and buttons take the same amount: with
// 1500 extra twips the grid grows from 7095 to 8595 and the buttons move from 7680 to 9180, so the
// gap between them is kept.
void Frm_Lista_tabele::fitToScreen(int extraHeightTwips)
{
    const ui::LayoutExtra extra{0, extraHeightTwips};
    extra.grow(m_grid, Qt::Vertical);
    // The hint goes down with the buttons, so that the longer grid does not cover it.
    extra.shift({m_hint, m_print, m_excel}, Qt::Vertical);
    extra.grow(this, Qt::Vertical);
}

// Builds on the title as it stands, so from the second activation on withCount receives a title
// that it has already produced. Without a record set the title is left alone.
void Frm_Lista_tabele::showCount()
{
    if (m_records)
        setWindowTitle(TariffCaption::withCount(windowTitle(), m_records->rowCount()));
}

void Frm_Lista_tabele::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // ActivationChange is also sent when the window loses activation, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        showCount();
}

void Frm_Lista_tabele::print()
{
    try {
        // The printout takes the window title as it is at that moment, count included once it has
        // been added. The two margins set below replace those from the settings.
        ui::PrintGridOptions options = GridSettings::listPrintOptions(session(), windowTitle());
        options.topMarginTwips = 1000;
        options.bottomMarginTwips = 567;
        ui::PrintGridPreview(*m_grid, options, this);
    } catch (const std::exception&) {
        // A failing printout changes nothing in the window.
    }
}

void Frm_Lista_tabele::exportToExcel()
{
    // There is no record set after a failed load or once the window has closed.
    if (!m_records)
        return;
    try {
        // The export reads the rows itself and reports a failed read; the cursor stays where it is.
        ui::ExportToExcel(*m_records, this);
    } catch (const std::exception&) {
        // A failing export changes nothing in the window.
    }
}

// The model is detached before the record set is destroyed; in the reverse order it would briefly
// point at freed memory. A repeated call does nothing more, so closing followed by destruction is
// fine.
void Frm_Lista_tabele::release()
{
    if (m_model)
        m_model->setRecordSet(nullptr);
    m_records.reset();
}

void Frm_Lista_tabele::closeEvent(QCloseEvent* event)
{
    release();
    event->accept();
}

} // namespace tarvix
