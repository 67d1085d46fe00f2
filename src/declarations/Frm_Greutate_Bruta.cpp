/*
 * Lets the user edit the gross mass on the lines of a declaration group. apply() opens a record
 * set for the group and attaches it to the model behind the grid, then layOutGrid() picks the
 * visible columns. An edited row passes beforeRowUpdate before it is written. The window owns the
 * record set in m_rows while the model is given a plain pointer to it, so the model has to be
 * moved off a set before that set is destroyed.
 */
#include "Frm_Greutate_Bruta.h"

#include "entries/logic/GrossMassRecords.h"

#include "session/AppState.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/Guarded.h"
#include "widgets/LayoutExtra.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/RecordSetModel.h"

#include <QCloseEvent>
#include <QLabel>

namespace tarvix {

namespace {

using GM = entries::GrossMassRecords;

constexpr quint32 kEditable = 0x00C0FFC0;

} // namespace

Frm_Greutate_Bruta::Frm_Greutate_Bruta(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Greutate_Bruta"));
    setWindowTitle(QStringLiteral("Greutate bruta"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(10200), ui::twips(6600));
    ui::placeTwips(new QLabel(QStringLiteral("Greutatea bruta a pozitiilor declaratiei, si pentru intrarile validate: "
                                             "se poate modifica doar coloana Brut [Kg]"),
                              this),
                   QStringLiteral("Label1"), 120, 120, 9960, 255);
    m_grid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("GridGreutate"), 120, 480, 9960, 5280);
    m_model = new ui::RecordSetModel(this);
    ui::BindGridToRecordSet(*m_grid, *m_model, [] { return firmDatabase(); });
    // False stops the write, which also holds back a switch of group or a close through
    // commitEdits().
    m_grid->events().beforeRowUpdate = [this](int row) {
        if (entries::grossMassAccepted(m_grid->cellValue(row, GM::Brut)))
            return true;
        ui::MessageBox::show(QStringLiteral("Brut [Kg] nu poate fi negativ"), ui::MessageBox::titleMessage(),
                             ui::MessageBox::Icon::Error);
        return false;
    };
    auto* close = ui::placeTwips(new ui::CommandButton(QStringLiteral("Inchide"), this), QStringLiteral("CmdInchide"),
                                 8880, 5880, 1200, 375);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    const AppState& state = session();
    const ui::LayoutExtra extra{state.LayoutExtraWidth, state.LayoutExtraHeight};
    extra.grow(m_grid, Qt::Horizontal | Qt::Vertical);
    extra.grow(this, Qt::Horizontal | Qt::Vertical);
}

// Members are destroyed before QObject deletes the child model, so without this the model would
// outlive the record set it points to.
Frm_Greutate_Bruta::~Frm_Greutate_Bruta()
{
    m_model->setRecordSet(nullptr);
}

bool Frm_Greutate_Bruta::apply(const Request& request)
{
    // A row still in edit belongs to the lines shown so far and is written first; if it is
    // refused, the window stays on them. m_rows is null until the first successful call.
    if (m_rows && !m_grid->commitEdits())
        return false;
    return ui::guarded([&] {
        std::unique_ptr<db::RecordSet> rows = GM::open(firmDatabase(), request.group);
        // The model gets the new set before the move, because the move destroys the old one. If
        // open() throws, neither line runs and the old rows stay shown.
        m_model->setRecordSet(rows.get());
        m_rows = std::move(rows);
        layOutGrid();
        return true;
    });
}

// A row still in edit is written first; a refused one keeps the window open.
void Frm_Greutate_Bruta::closeEvent(QCloseEvent* event)
{
    if (m_rows && !m_grid->commitEdits()) {
        event->ignore();
        return;
    }
    event->accept();
}

void Frm_Greutate_Bruta::layOutGrid()
{
    ui::DataGrid& grid = *m_grid;
    grid.setAllowUpdate(true);
    grid.setAllowAddNew(false);
    grid.setAllowDelete(false);
    grid.setHeadingsBold(true);
    const struct {
        int column;
        const char* caption;
        int width;
        Qt::Alignment alignment;
        const char* format;
    } shown[] = {
        {GM::ArtDv, "Art Nr", 600, Qt::AlignHCenter, nullptr},
        {GM::DocumentNumar, "Document Numar", 1500, Qt::AlignLeft, nullptr},
        {GM::DocumentData, "Document Data", 1200, Qt::AlignLeft, "Short Date"},
        {GM::DocumentPozitia, "Poz", 500, Qt::AlignHCenter, nullptr},
        {GM::CodMaPf, "Cod Material", 1500, Qt::AlignLeft, nullptr},
        {GM::Denumire, "Denumire", 2400, Qt::AlignLeft, nullptr},
        {GM::Net, "Net [Kg]", 1000, Qt::AlignRight, "##,##0.0000"},
        {GM::Brut, "Brut [Kg]", 1000, Qt::AlignRight, "##,##0.0000"},
    };
    // The columns are all hidden and locked first, so fields that the table leaves out do not show
    // up with default settings.
    for (int column = 0; column < grid.fieldCount(); ++column) {
        ui::GridColumn hidden;
        hidden.widthTwips = 0;
        hidden.hidden = true;
        hidden.locked = true;
        grid.setColumn(column, hidden);
    }
    // With fewer fields than the record layout expects, column numbers of the table could lie
    // outside the grid, so all columns stay hidden.
    if (grid.fieldCount() < GM::Count)
        return;
    for (const auto& s : shown) {
        ui::GridColumn column;
        column.caption = QString::fromLatin1(s.caption);
        column.widthTwips = s.width;
        column.alignment = s.alignment;
        if (s.format)
            column.format = QString::fromLatin1(s.format);
        // Updates are allowed for the whole grid, so the lock per column is what limits typing to
        // GM::Brut.
        column.locked = s.column != GM::Brut;
        if (!column.locked)
            column.backColor = kEditable;
        grid.setColumn(s.column, column);
    }
}

} // namespace tarvix
