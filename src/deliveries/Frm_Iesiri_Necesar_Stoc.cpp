/*
 * Shows two read-only reports about one delivery: its material need against the available stock,
 * and its products that have no need. In both windows apply() reads a result set into m_rows,
 * binds it to the grid and then lays out the columns by position, so the layouts depend on the
 * field order of the queries. The same m_rows later feeds the Excel export and the heading of the
 * printed page. The stock window also keeps the delivery key, because sorting reads the rows again
 * in another order.
 */
#include "Frm_Iesiri_Necesar_Stoc.h"
#include "core/DisplayFormat.h"

#include "deliveries/logic/ConsumptionPreparation.h"
#include "deliveries/logic/ConsumptionReports.h"
#include "deliveries/logic/NeedReports.h"

#include "session/AppState.h"
#include "firmui/GridSettings.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/ExcelExport.h"
#include "widgets/Guarded.h"
#include "widgets/LayoutExtra.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/PrintGridPreview.h"
#include "widgets/ReadOnlyList.h"
#include "widgets/ResultSetBinding.h"
#include "widgets/ShowError.h"
#include "widgets/VbColor.h"

#include <QLabel>
#include <QDateTime>
#include <QLocale>

namespace tarvix {

namespace {

// Colours are in 0x00BBGGRR order. The legend labels use the same constants as the rows, so a
// change here keeps both in step.
constexpr quint32 kStockShort = 0x0080FFFF; // light yellow
constexpr quint32 kStockMore = 0x00FFFF80;  // light cyan
constexpr quint32 kStockExact = 0x00FFFFFF;
const char* const kReportQuantityFormat = "##,##0.0000";

struct ReportColumn {
    int column;
    const char* caption;
    int width;
    Qt::Alignment alignment;
    bool number;
};

// Shows the listed columns as given and hides the others.
void layOutReportGrid(ui::DataGrid& grid, std::initializer_list<ReportColumn> shown)
{
    // Hiding comes first: in the opposite order this loop would cover up the listed columns again.
    for (int column = 0; column < grid.fieldCount(); ++column) {
        ui::GridColumn hidden;
        hidden.widthTwips = 0;
        hidden.hidden = true;
        grid.setColumn(column, hidden);
    }
    for (const ReportColumn& c : shown) {
        // A position the result does not have is skipped, so a shorter result set shows fewer
        // columns.
        if (c.column >= grid.fieldCount())
            continue;
        ui::GridColumn column;
        column.caption = QString::fromLatin1(c.caption);
        column.widthTwips = c.width;
        column.alignment = c.alignment;
        if (c.number)
            column.format = QString::fromLatin1(kReportQuantityFormat);
        grid.setColumn(c.column, column);
    }
}

ui::CommandButton* reportButton(const QString& caption, const QString& name, int left, int top, QWidget* parent)
{
    auto* button = ui::placeTwips(new ui::CommandButton(caption, parent), name, left, top, 1500, 375);
    button->setPlain(0x00FFFFC0);
    return button;
}

// Reads one field of the first row for a page heading. The missing text comes back when there are
// no rows, when the column is -1 because indexOf did not find the field, or when the value is null
// or empty.
QString reportValue(const db::ResultSet& rows, int column, const QString& missing)
{
    if (rows.rowCount() == 0 || column < 0)
        return missing;
    const QVariant value = rows.value(0, column);
    if (value.isNull() || value.toString().isEmpty())
        return missing;
    if (value.typeId() == QMetaType::QDate)
        return DisplayFormat::shortDate(value.toDate());
    return value.toString();
}

// The first row's date in the short form, whether the engine gave a date or its ISO text.
QString reportDate(const db::ResultSet& rows, int column, const QString& missing)
{
    // reportValue settles the missing cases first. The date is then taken from the raw field and
    // not from this text, which may already be in the short form. Text that is no valid date is
    // returned unchanged.
    const QString text = reportValue(rows, column, missing);
    if (text == missing || rows.rowCount() == 0 || column < 0)
        return text;
    const QDateTime when = DisplayFormat::dateOf(rows.value(0, column));
    return when.isValid() ? DisplayFormat::shortDate(when.date()) : text;
}

} // namespace

Frm_Iesiri_Necesar_Stoc::Frm_Iesiri_Necesar_Stoc(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Iesiri_Necesar_Stoc"));
    setWindowTitle(QStringLiteral("Stoc Disponibil"));
    setAttribute(Qt::WA_DeleteOnClose);
    // While this window is open, the application's other windows take no input.
    setWindowModality(Qt::ApplicationModal);
    resize(ui::twips(11400), ui::twips(7200));
    m_grid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("GridStocDisponibil"), 120, 120, 11160, 5880);
    ui::ReadOnlyList(*m_grid);
    // The style is worked out from m_rows whenever the grid asks for it, so it follows each new
    // query. query() replaces m_rows before the grid is bound again, so a row number from the grid
    // may briefly lie outside the new rows; hence the range check.
    m_grid->events().rowStyle = [this](int row) -> std::optional<ui::GridRowStyle> {
        if (row < 0 || row >= m_rows.rowCount())
            return std::nullopt;
        // Found by field name, unlike the column layout, so the colouring does not depend on the
        // position of these two fields.
        const int stock = m_rows.indexOf(QStringLiteral("Stoc_Disponibil"));
        const int need = m_rows.indexOf(QStringLiteral("Total_Necesar"));
        if (stock < 0 || need < 0)
            return std::nullopt;
        ui::GridRowStyle style;
        switch (deliveries::stockCover(m_rows.value(row, stock), m_rows.value(row, need))) {
        case deliveries::StockCover::Short:
            style.backColor = kStockShort;
            break;
        case deliveries::StockCover::More:
            style.backColor = kStockMore;
            break;
        case deliveries::StockCover::Exact:
            style.backColor = kStockExact;
            break;
        case deliveries::StockCover::Unknown:
            return std::nullopt;
        }
        return style;
    };
    connect(m_grid, &ui::DataGrid::headerClicked, this, &Frm_Iesiri_Necesar_Stoc::sortByColumn);
    auto legend = [this](const QString& text, const QString& name, quint32 colour, int top) {
        auto* label = ui::placeTwips(new QLabel(text, this), name, 120, top, 6000, 255);
        label->setStyleSheet(QStringLiteral("QLabel { background: %1; }").arg(ui::vbColor(colour).name()));
        return label;
    };
    QWidget* short_ = legend(QStringLiteral("Stoc Insuficient (cantitatea necesara mai mare decit stocul actual)"),
                             QStringLiteral("Label1"), kStockShort, 6120);
    QWidget* more = legend(QStringLiteral("Stoc Disponibil - OK"), QStringLiteral("Label2"), kStockMore, 6420);
    auto* excel = reportButton(QStringLiteral("Transfera Excel"), QStringLiteral("Cmd_Excel"), 8040, 6120, this);
    auto* print = reportButton(QStringLiteral("Tipareste"), QStringLiteral("CmdPrint"), 9660, 6120, this);
    // The export takes the whole result set, whereas printing takes the grid with its layout.
    connect(excel, &ui::CommandButton::clicked, this,
            [this] { ui::silently([&] { ui::ExportToExcel(m_rows, this); }); });
    connect(print, &ui::CommandButton::clicked, this, &Frm_Iesiri_Necesar_Stoc::print);

    const AppState& state = session();
    const ui::LayoutExtra extra{state.LayoutExtraWidth, state.LayoutExtraHeight};
    // The grid takes up the extra height, so the legend and buttons below it move down by the same
    // amount.
    extra.grow(m_grid, Qt::Horizontal | Qt::Vertical);
    extra.shift({short_, more, excel, print}, Qt::Vertical);
    extra.grow(this, Qt::Horizontal | Qt::Vertical);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Keeps the key for later sorting and shows the rows by material code at first. A failed read
// gives false.
bool Frm_Iesiri_Necesar_Stoc::apply(const Request& request)
{
    m_key = request.key;
    return ui::guarded([&] { query(QStringLiteral("Necesar_Cod_MA_PF")); });
}

// Never returns false: a failure leaves as an exception, which the callers catch through guarded
// or silently. needAgainstStock runs before the assignment, so if it throws, m_rows still holds
// the previous rows.
bool Frm_Iesiri_Necesar_Stoc::query(const QString& orderColumn)
{
    m_rows = deliveries::needAgainstStock(firmDatabase(), m_key, orderColumn);
    layOutGrid();
    return true;
}

void Frm_Iesiri_Necesar_Stoc::layOutGrid()
{
    // Needed after every change of m_rows; the columns are laid out after the binding because they
    // are counted from the bound fields.
    ui::BindGridToResultSet(*m_grid, m_rows);
    // Starts from the grid's present colours, so only the row backgrounds and the alternation
    // change.
    m_grid->setColours([&] {
        ui::GridColours colours = m_grid->colours();
        colours.evenRowBack = kStockMore;
        colours.oddRowBack = kStockMore;
        colours.alternating = false;
        return colours;
    }());
    // Positions 0 to 3 are not listed and so stay hidden, but remain in m_rows, where print() can
    // find the document fields by name.
    layOutReportGrid(*m_grid,
                     {{4, "Cod MAT / PF", 1700, Qt::AlignLeft, false},
                      {5, "Denumire", 2600, Qt::AlignLeft, false},
                      {6, "UM", 600, Qt::AlignHCenter, false},
                      {7, "Cantitate Necesara", 1500, Qt::AlignRight, true},
                      {8, "Deseuri", 1500, Qt::AlignRight, true},
                      {9, "Total Necesar", 1500, Qt::AlignRight, true},
                      {10, "Stoc Disponibil", 1500, Qt::AlignRight, true}});
}

// The column's own field name orders the rows: never a typed text.
void Frm_Iesiri_Necesar_Stoc::sortByColumn(int column)
{
    if (column < 0 || column >= m_rows.fieldCount() || m_grid->isFieldHidden(column))
        return;
    if (ui::MessageBox::show(
            QStringLiteral("Sortez datele dupa coloana : ") + m_grid->caption(column) + QStringLiteral(" ?"),
            ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Question, ui::MessageBox::Buttons::YesNoCancel)
        != ui::MessageBox::Answer::Yes)
        return;
    // Copied before the query, because query() replaces the result set the name comes from.
    const QString field = m_rows.fieldName(column);
    if (!ui::silently([&] { query(field); })) {
        // After a failed read the grid is emptied, so rows in the old order are not taken for the
        // sorted ones. Reusing the fields keeps the columns and their captions.
        m_rows = db::ResultSet(m_rows.fields());
        layOutGrid();
    }
}

void Frm_Iesiri_Necesar_Stoc::print()
{
    // Number and date come from the first row. With no rows both are empty and the heading keeps
    // only its fixed words.
    const QString page = QStringLiteral("STOC DISPONIBIL  Document: ")
        + reportValue(m_rows, m_rows.indexOf(QStringLiteral("Document_Numar")), QString()) + QStringLiteral(" din: ")
        + reportDate(m_rows, m_rows.indexOf(QStringLiteral("Document_Data")), QString());
    // The session's options come first and the values below override them. Margins are in twips,
    // 1440 to the inch, so 400 is about 7 mm.
    ui::PrintGridOptions options = GridSettings::printOptions(session(), windowTitle(), page);
    options.topMarginTwips = 400;
    options.bottomMarginTwips = 100;
    options.zoomPercent = 100;
    options.footerTabs = 7;
    ui::silently([&] { ui::PrintGridPreview(*m_grid, options, this); });
}

// Unlike the stock window, this one is not modal, is not maximized and does not add the session's
// extra size.
Frm_PF_Fara_Necesar::Frm_PF_Fara_Necesar(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_PF_Fara_Necesar"));
    setWindowTitle(QStringLiteral("Produse finite fara necesar de materii prime"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(8955), ui::twips(7140));
    auto* label = ui::placeTwips(
        new QLabel(QStringLiteral("Produse fara necesar // pentru aceste produse nu se va consuma materii prime"),
                   this),
        QStringLiteral("Label1"), 120, 120, 8715, 255);
    label->setStyleSheet(
        QStringLiteral("QLabel { background: %1; font-weight: bold; }").arg(ui::vbColor(0x0080FF80).name()));
    m_grid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("GridPFFaraNecesar"), 120, 480, 8715, 5940);
    ui::ReadOnlyList(*m_grid);
    auto* excel = reportButton(QStringLiteral("Transfera Excel"), QStringLiteral("Cmd_Excel"), 120, 6600, this);
    auto* print = reportButton(QStringLiteral("Tipareste"), QStringLiteral("CmdPrint"), 1740, 6600, this);
    connect(excel, &ui::CommandButton::clicked, this,
            [this] { ui::silently([&] { ui::ExportToExcel(m_rows, this); }); });
    connect(print, &ui::CommandButton::clicked, this, [this] {
        // The heading is built at the click, from the rows then in m_rows.
        ui::PrintGridOptions options = GridSettings::printOptions(session(), windowTitle(), pageHeader());
        options.topMarginTwips = 400;
        options.bottomMarginTwips = 100;
        options.zoomPercent = 68;
        options.footerTabs = 7;
        ui::silently([&] { ui::PrintGridPreview(*m_grid, options, this); });
    });
}

// The key is not kept, since nothing here reads the rows a second time. If the read fails, the
// rows and the grid stay as they were and the result is false.
bool Frm_PF_Fara_Necesar::apply(const Request& request)
{
    return ui::guarded([&] {
        m_rows = deliveries::productsWithoutNeed(firmDatabase(), request.key);
        ui::BindGridToResultSet(*m_grid, m_rows);
        // Positions 0 and 1 stay hidden; pageHeader() reads the document's number and date from
        // them.
        layOutReportGrid(*m_grid,
                         {{2, "Cod MAT / PF", 1700, Qt::AlignLeft, false},
                          {3, "Denumire", 3800, Qt::AlignLeft, false},
                          {4, "Cantitate", 1500, Qt::AlignRight, true},
                          {5, "UM", 600, Qt::AlignHCenter, false}});
    });
}

// Reads by position, so the first two fields of productsWithoutNeed must stay the number and the
// date. With no rows the heading reads "PF fara Necesar   Document: xxx din: XXX".
QString Frm_PF_Fara_Necesar::pageHeader() const
{
    return QStringLiteral("PF fara Necesar   Document: ") + reportValue(m_rows, 0, QStringLiteral("xxx"))
        + QStringLiteral(" din: ") + reportDate(m_rows, 1, QStringLiteral("XXX"));
}

} // namespace tarvix
