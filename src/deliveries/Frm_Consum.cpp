/*
 * Shows the consumption rows of one delivery in a grid where only two quantities can be edited and
 * rows can be deleted but not added. The constructor builds the grid and its checks without data;
 * apply then sets the key and opens the rows, and a heading click opens them again in another
 * order. Both paths go through openRows, which swaps the record set under the model and lays the
 * columns out anew. The window owns the record set while the model only points at it, so the order
 * of attaching and releasing matters.
 */
#include "Frm_Consum.h"

#include "deliveries/logic/ConsumptionLineRecords.h"

#include "session/AppState.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/Guarded.h"
#include "widgets/LayoutExtra.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/RecordSetModel.h"
#include "widgets/ShowError.h"

#include <QLabel>

namespace tarvix {

namespace {

using CL = deliveries::ConsumptionLineRecords;

// Background that marks the two columns the user may edit.
constexpr quint32 kConsumptionEditable = 0x00C0FFC0;

} // namespace

Frm_Consum::Frm_Consum(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Consum"));
    setWindowTitle(QStringLiteral("Consum Livrare"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(11400), ui::twips(7200));
    const char* const notes[] = {"Se poate modifica coloanele Cantitate si Deseuri",
                                 "Se poate sterge oricare inregistrare", "Click pe capul coloanei pentru sortare"};
    // The notes stand at 120, 420 and 720; the last ends at 720 + 255 = 975, just above the grid
    // at 1080.
    for (int i = 0; i < 3; ++i)
        ui::placeTwips(new QLabel(QString::fromLatin1(notes[i]), this), QStringLiteral("Label%1").arg(i + 1), 120,
                       120 + i * 300, 6000, 255);
    m_grid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("GridConsum"), 120, 1080, 11160, 6000);
    m_model = new ui::RecordSetModel(this);
    ui::BindGridToRecordSet(*m_grid, *m_model, [] { return commonDatabase(); });
    m_grid->setDeleteQuestion(QStringLiteral("Stergeti inregistrarea ?"));
    // Runs before an edited row is stored. The first of the two quantities that is not accepted is
    // reported under its column caption, and returning false keeps the row from being stored.
    m_grid->events().beforeRowUpdate = [this](int row) {
        for (int column : {int(CL::ConsumCantitate), int(CL::ConsumCantitateRebuturi)})
            if (!deliveries::consumptionQuantityAccepted(m_grid->cellValue(row, column))) {
                ui::MessageBox::show(m_grid->caption(column) + QStringLiteral(" nu poate fi negativa"),
                                     ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Error);
                return false;
            }
        return true;
    };
    connect(m_grid, &ui::DataGrid::headerClicked, this, &Frm_Consum::sortByColumn);
    const AppState& state = session();
    const ui::LayoutExtra extra{state.LayoutExtraWidth, state.LayoutExtraHeight};
    extra.grow(m_grid, Qt::Horizontal | Qt::Vertical);
    extra.grow(this, Qt::Horizontal | Qt::Vertical);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The members, m_rows among them, are destroyed before QWidget deletes its children. The model is
// such a child, so it is detached first or it would point at a freed record set.
Frm_Consum::~Frm_Consum()
{
    m_model->setRecordSet(nullptr);
}

// Can be called again for another delivery: the key is replaced and the rows are read in their
// default order, which the empty column name asks for.
bool Frm_Consum::apply(const Request& request)
{
    m_key = request.key;
    return ui::guarded([&] { openRows(QString()); });
}

bool Frm_Consum::openRows(const QString& orderColumn)
{
    // If opening throws, nothing has been replaced yet, so the grid keeps the rows it had.
    std::unique_ptr<db::RecordSet> rows = CL::open(firmDatabase(), m_key, orderColumn);
    // The model moves to the new rows before the assignment below frees the old ones; the other
    // way round it would briefly hold a dangling pointer.
    m_model->setRecordSet(rows.get());
    m_rows = std::move(rows);
    layOutGrid();
    return true;
}

// Runs after each opening of the rows.
void Frm_Consum::layOutGrid()
{
    ui::DataGrid& grid = *m_grid;
    grid.setAllowUpdate(true);
    grid.setAllowAddNew(false);
    grid.setAllowDelete(true);
    grid.setHeadingsBold(true);
    const struct {
        int column;
        const char* caption;
        int width;
        Qt::Alignment alignment;
    } shown[] = {
        {CL::PfObtinut, "Produs Finit Obtinut", 1500, Qt::AlignLeft},
        {CL::ConsumCodMaPf, "Material consumat", 1500, Qt::AlignLeft},
        {CL::ConsumDenumire, "Denumire material consumat", 2200, Qt::AlignLeft},
        {CL::ConsumUm, "UM", 500, Qt::AlignHCenter},
        {CL::ConsumCantitate, "Cantitate", 1500, Qt::AlignRight},
        {CL::ConsumRata, "Rata", 500, Qt::AlignRight},
        {CL::ConsumCantitateRebuturi, "Deseuri", 1200, Qt::AlignRight},
        {CL::ConsumDocumentNumar, "Doc Intrare Numar", 1200, Qt::AlignLeft},
        {CL::ConsumDocumentData, "Doc Intrare Data", 1200, Qt::AlignLeft},
        {CL::ConsumDocumentPozitia, "Pozitia", 500, Qt::AlignHCenter},
        {CL::ConsumDvNumar, "DV Intrare Numar", 1200, Qt::AlignLeft},
        {CL::ConsumDvData, "DV Intrare Data", 1200, Qt::AlignLeft},
        {CL::ConsumArtDv, "DV Art", 500, Qt::AlignHCenter},
    };
    // Every column starts hidden and locked, so a field that is not in the table above, such as a
    // key, stays out of sight and cannot be edited.
    for (int column = 0; column < grid.fieldCount(); ++column) {
        ui::GridColumn hidden;
        hidden.widthTwips = 0;
        hidden.hidden = true;
        hidden.locked = true;
        grid.setColumn(column, hidden);
    }
    // With fewer fields than the record layout expects, the column numbers above could not be
    // relied on, so all columns stay hidden.
    if (grid.fieldCount() < CL::Count)
        return;
    for (const auto& s : shown) {
        ui::GridColumn column;
        column.caption = QString::fromLatin1(s.caption);
        column.widthTwips = s.width;
        column.alignment = s.alignment;
        const bool editable = s.column == CL::ConsumCantitate || s.column == CL::ConsumCantitateRebuturi;
        column.locked = !editable;
        if (editable)
            column.backColor = kConsumptionEditable;
        grid.setColumn(s.column, column);
    }
}

// The rows again, ordered by the clicked column alone, ascending.
void Frm_Consum::sortByColumn(int column)
{
    // Pending edits are committed first because the rows are about to be replaced. If the commit
    // is refused, the order stays as it is and the edit stays in the grid.
    if (!m_rows || column < 0 || column >= m_rows->columnCount() || !m_grid->commitEdits())
        return;
    const QString field = m_rows->columns().at(column).name;
    ui::guarded([&] { openRows(field); });
}

} // namespace tarvix
