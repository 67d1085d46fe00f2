/*
 * Shows the import restrictions of one customs code in a grid and the notes of the current row in
 * three text boxes under it. The constructor builds the controls; apply then reads the rows into
 * m_rows, binds the grid to them and sets its columns. From there a change of the current cell
 * leads to showNote, which reads m_rows at the grid's row number, so both have to keep the same
 * row order. Esc is caught in two places, the event filter for the controls and keyPressEvent for
 * the window itself.
 */
#include "Frm_HS_Restrictii.h"

#include "database/DbValue.h"
#include "reference/logic/ImportRestrictions.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ReadOnlyList.h"
#include "widgets/ResultSetBinding.h"
#include "widgets/ShowError.h"
#include "widgets/UnloadWindow.h"

#include <QLabel>
#include <QKeyEvent>
#include <QTextEdit>

namespace tarvix {

namespace {

// In twips, shared by the grid and the three boxes so that their edges line up; the width of the
// last shown column is derived from it too.
constexpr int kRestrictionsGridWidth = 11055;

// The columns of the restrictions: caption and width (twips) by position; the others hidden.
struct Shown {
    int column;
    const char* caption;
    int width;
};
// Columns are addressed by position, so a reordered query would put these captions over the wrong
// values. The first five widths add up to 5900 and the last is 11055 - 6500 = 4555, which leaves
// 600 twips of the grid's width free.
constexpr Shown kShown[] = {
    {0, "Cod vamal", 1300},        {1, "Tip", 1200},
    {3, "Se aplica la", 1000},     {4, "Perioada de la", 1200},
    {5, "Perioada pana la", 1200}, {8, "Cadru Legal", kRestrictionsGridWidth - 6500},
};
constexpr int kHidden[] = {2, 6, 7, 9};
constexpr int kLegalColumn = 8;

// Gives an empty text for a row out of range (such as -1), for a field the result lacks and for a
// database Null, so showNote can pass in what it gets without checks.
QString text(const db::ResultSet& rows, int row, const char* field)
{
    if (row < 0 || row >= rows.rowCount() || !rows.hasField(QLatin1String(field)))
        return QString();
    const QVariant value = rows.value(row, QLatin1String(field));
    return db::DbValue::isNull(value) ? QString() : value.toString();
}

} // namespace

// No minimise button.
Frm_HS_Restrictii::Frm_HS_Restrictii(QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Frm_HS_Restrictii"));
    setWindowTitle(QStringLiteral("Restictii cod vamal : "));
    resize(ui::twips(11775), ui::twips(8400));
    buildControls();
    setWindowState(windowState() | Qt::WindowMaximized);
    // The window sees the keys of its controls first: Esc closes it from any of them.
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
}

bool Frm_HS_Restrictii::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the handling of Esc here, so the focused control does not also act on a
    // key that has closed the window.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        ui::unloadWindow(this);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Covers Esc when the window itself has the focus, since the event filter is installed on its
// child controls only.
void Frm_HS_Restrictii::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        ui::unloadWindow(this);
    else
        QWidget::keyPressEvent(event);
}

void Frm_HS_Restrictii::buildControls()
{
    m_close = ui::placeTwips(new ui::CommandButton(QStringLiteral("Inchide Fereastra [Esc]"), this),
                             QStringLiteral("CmdClose"), 8880, 120, 2535, 375);
    connect(m_close, &QPushButton::clicked, this, [this] { ui::unloadWindow(this); });

    m_grid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("HS_REST"), 360, 480, kRestrictionsGridWidth, 1935);
    ui::ReadOnlyList(*m_grid, ui::ListTyping::Ignored);
    m_grid->setRowHeightTwips(500);
    connect(m_grid, &ui::DataGrid::currentCellChanged, this, [this](int row, int, int, int) { showNote(row); });

    // Makes a bold label with a read-only box below it; index only numbers the label's object
    // name. Labels are 240 twips high, so the first, at 2520, ends where its box starts, at 2760.
    auto box = [this](const QString& name, const QString& caption, int labelTop, int top, int height, int index) {
        auto* label =
            ui::placeTwips(new QLabel(caption, this), QStringLiteral("Label1_%1").arg(index), 360, labelTop, 3000, 240);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        auto* edit = ui::placeTwips(new QTextEdit(this), name, 360, top, kRestrictionsGridWidth, height);
        edit->setReadOnly(true);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return edit;
    };
    m_description = box(QStringLiteral("TextDesc"), QStringLiteral("Descriere generala"), 2520, 2760, 1215, 0);
    m_note = box(QStringLiteral("TextNota"), QStringLiteral("Detalii / Acte necesare"), 3960, 4200, 2415, 1);
    m_exceptions =
        box(QStringLiteral("TextExceptii"), QStringLiteral("Exceptii / Cazuri speciale"), 6600, 6840, 1215, 2);
}

void Frm_HS_Restrictii::apply(const Request& request)
{
    setWindowTitle(QStringLiteral("Restictii cod vamal : ") + request.customsCode);
    // Emptied before the read, so that a failed one does not leave the previous code's rows under
    // the new caption.
    m_rows = db::ResultSet();
    try {
        // The restrictions in force today.
        m_rows = importRestrictions(commonDatabase(), request.customsCode, QDate::currentDate());
    } catch (const std::exception& e) {
        ui::showError(e, QString(), this);
    }
    // No restrictions: the caption, an empty grid and empty boxes.
    ui::BindGridToResultSet(*m_grid, m_rows.rowCount() > 0 ? m_rows : db::ResultSet());
    if (m_rows.rowCount() > 0) {
        for (const Shown& shown : kShown) {
            ui::GridColumn column;
            column.caption = QLatin1String(shown.caption);
            column.widthTwips = shown.width;
            column.wrapText = shown.column == kLegalColumn;
            m_grid->setColumn(shown.column, column);
        }
        for (int hidden : kHidden) {
            ui::GridColumn column;
            column.hidden = true;
            m_grid->setColumn(hidden, column);
        }
        m_grid->setCurrentCell(0, 0);
    }
    // Called directly as well as through the grid's signal: without rows no cell is made current,
    // and the boxes still have to be cleared.
    showNote(m_grid->currentRecord());
}

// The boxes follow the selected restriction.
void Frm_HS_Restrictii::showNote(int row)
{
    m_description->setPlainText(text(m_rows, row, "Nota_DESC"));
    m_note->setPlainText(text(m_rows, row, "Nota_TEXT"));
    m_exceptions->setPlainText(text(m_rows, row, "Nota_Exceptii"));
}

} // namespace tarvix
