/*
 * Edits the filter rows that decide which goods a delivery may consume, and turns them into a
 * stored condition. apply opens the rows and then generates, so the window starts with a current
 * condition, its text and the count of admitted rows. The grid events guard the implicit rows,
 * fill in the hidden fields of user rows and colour both kinds. generate works from the rows as
 * stored, not from unsaved edits, then reads them again through openRows. It runs on apply, on the
 * button and when the user returns from another window, where pending edits are committed first.
 */
#include "Frm_Filtru_Iesiri_Antet.h"

#include "deliveries/logic/ConsumptionFilterLists.h"

#include "database/DbError.h"
#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/GridDropDown.h"
#include "widgets/GridValueParser.h"
#include "widgets/Guarded.h"
#include "widgets/LayoutExtra.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/RecordSetModel.h"
#include "widgets/ResultSetModel.h"
#include "widgets/ShowError.h"
#include "widgets/VbColor.h"
#include "core/Decimal.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tarvix {

namespace {

using FR = deliveries::ConsumptionFilterRecords;

constexpr quint32 kImportPartColour = 0x0080FF80;   // green: the implicit rows of imported goods
constexpr quint32 kDomesticPartColour = 0x0080FFFF; // yellow: the implicit rows of domestic goods
constexpr quint32 kUserRowColour = 0x00FFFFFF;

// Reads a flag that may be blank or of different types: a blank or non-numeric value counts as not
// set, and any number other than zero as set, so 1 and -1 give the same result.
bool filterFlagSet(const QVariant& value)
{
    if (ui::CheckRequired(value, QString(), ui::NoRequiredMessage))
        return false;
    const auto number = Decimal::fromVariant(value);
    return number && !number->isZero();
}

// Builds a coloured caption explaining one of the row colours. It takes the same constants as the
// row style, so legend and grid cannot disagree.
QLabel* legendLabel(const QString& text, const QString& name, quint32 back, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; }").arg(ui::vbColor(back).name()));
    return label;
}

} // namespace

Frm_Filtru_Iesiri_Antet::Frm_Filtru_Iesiri_Antet(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Filtru_Iesiri_Antet"));
    setWindowTitle(QStringLiteral("Setare filtru consum"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(11280), ui::twips(7500));

    ui::placeTwips(legendLabel(QStringLiteral("Marfuri din import"), QStringLiteral("Label2"), kImportPartColour, this),
                   5040, 120, 2880, 255);
    ui::placeTwips(legendLabel(QStringLiteral("Marfuri de provenienta interna"), QStringLiteral("Label3"),
                               kDomesticPartColour, this),
                   8040, 120, 3120, 255);
    ui::placeTwips(new QLabel(QStringLiteral("Nr de inregistrari care satisfac conditia"), this),
                   QStringLiteral("Label1"), 120, 480, 3600, 255);
    m_count = ui::placeTwips(new QLineEdit(this), QStringLiteral("Txt_NrInregistrari"), 3720, 450, 1200, 315);
    m_count->setReadOnly(true);
    QFont bold = m_count->font();
    bold.setBold(true);
    m_count->setFont(bold);
    // Hidden at first; generate shows it when the count of admitted rows is zero. It spans 5040 to
    // 11160 and ends at 465 + 420 = 885, just above the grid at 900.
    m_zero = ui::placeTwips(
        new QLabel(QStringLiteral("NU EXISTA INREGISTRARI CARE SATISFAC CONDITIA // NU SE POATE CONSUMA"), this),
        QStringLiteral("Lbl_Zero"), 5040, 465, 6120, 420);
    // The warning is wider than the room right of the count: it takes two lines above the grid.
    m_zero->setWordWrap(true);
    m_zero->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; }")
                              .arg(ui::vbColor(0x000000FF).name(), ui::vbColor(0x0000FFFF).name()));
    m_zero->hide();

    m_grid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("Grid_Filtru"), 120, 900, 11040, 4200);
    m_model = new ui::RecordSetModel(this);
    ui::BindGridToRecordSet(*m_grid, *m_model, [] { return commonDatabase(); });
    m_grid->setDeleteQuestion(QStringLiteral("Stergeti inregistrarea ?"));
    m_fields = new ui::ResultSetModel(this);
    m_signs = new ui::ResultSetModel(this);
    // Column 0 is the code that goes into the cell. The other columns of the list stay hidden, but
    // beforeCellUpdate still reads the table and the type from columns 1 and 2.
    m_fieldList = std::make_shared<ui::GridDropDown>(m_fields, 0);
    m_fieldList->captions = {QStringLiteral("Camp")};
    m_fieldList->hiddenColumns = {1, 2, 3};
    m_signList = std::make_shared<ui::GridDropDown>(m_signs, 0);
    m_signList->captions = {QStringLiteral("SEMN")};
    m_signList->hiddenColumns = {1};
    ui::GridEvents& events = m_grid->events();
    events.beforeCellUpdate = [this](ui::GridCellChange& change) { return beforeCellUpdate(change); };
    events.beforeRowUpdate = [this](int row) { return beforeRowUpdate(row); };
    events.beforeDelete = [this](int row) { return beforeDelete(row); };
    // Called per row while the grid is shown. A row outside the record set, such as one still
    // being added, gets no style of its own.
    events.rowStyle = [this](int row) -> std::optional<ui::GridRowStyle> {
        const db::RecordSet* rows = m_records.rows.get();
        if (!rows || row < 0 || row >= rows->rowCount())
            return std::nullopt;
        ui::GridRowStyle style;
        // The Implicit flag is tested first, so a user row stays white whatever its other flag
        // holds. An implicit row is yellow with ConsumMarfuriRo set and green without it.
        if (!filterFlagSet(rows->value(row, FR::Implicit)))
            style.backColor = kUserRowColour;
        else
            style.backColor =
                filterFlagSet(rows->value(row, FR::ConsumMarfuriRo)) ? kDomesticPartColour : kImportPartColour;
        return style;
    };

    auto* generateButton = ui::placeTwips(new ui::CommandButton(QStringLiteral("Genereaza Filtru"), this),
                                          QStringLiteral("CmdGenereazaSQL"), 120, 5220, 2000, 375);
    generateButton->setPlain(0x00FFFF80);
    connect(generateButton, &ui::CommandButton::clicked, this, [this] { generate(); });
    m_condition = ui::placeTwips(new QPlainTextEdit(this), QStringLiteral("Txt_SQL"), 120, 5700, 11040, 1680);
    m_condition->setReadOnly(true);

    const AppState& state = session();
    const ui::LayoutExtra extra{state.LayoutExtraWidth, state.LayoutExtraHeight};
    extra.grow(m_grid, Qt::Horizontal | Qt::Vertical);
    // The button and the condition box move down by the height the grid gains; otherwise the
    // taller grid would cover them. The box then also widens along with the grid.
    extra.shift({generateButton, m_condition}, Qt::Vertical);
    extra.grow(m_condition, Qt::Horizontal);
    extra.grow(this, Qt::Horizontal | Qt::Vertical);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The record set in m_records is destroyed with the members, before QWidget deletes the model, so
// the model has to let go of it first.
Frm_Filtru_Iesiri_Antet::~Frm_Filtru_Iesiri_Antet()
{
    m_model->setRecordSet(nullptr);
}

// False only when the rows cannot be opened. If writing the condition fails, generate shows the
// error, and the window still opens with its rows.
bool Frm_Filtru_Iesiri_Antet::apply(const Request& request)
{
    m_delivery = request.delivery;
    if (!ui::guarded([&] { openRows(); }))
        return false;
    generate();
    return true;
}

bool Frm_Filtru_Iesiri_Antet::openRows()
{
    // The model is detached before the old records are released, and these go before the new ones
    // are opened. If opening throws, the grid is left empty and m_records.rows is null, which
    // changeEvent and the row style test for.
    m_model->setRecordSet(nullptr);
    m_records = {};
    m_records = FR::open(firmDatabase(), m_delivery.key);
    m_model->setRecordSet(m_records.rows.get());
    layOutGrid();
    return true;
}

void Frm_Filtru_Iesiri_Antet::layOutGrid()
{
    const db::Database common = commonDatabase();
    // The two lists only help with typing, so a failure to read one is passed over and the filter
    // rows still appear.
    ui::silently([&] { m_signs->setResultSet(deliveries::consumptionFilterSigns(common)); });
    ui::silently([&] { m_fields->setResultSet(deliveries::consumptionFilterFields(common)); });
    ui::DataGrid& grid = *m_grid;
    grid.setAllowUpdate(true);
    grid.setAllowAddNew(true);
    grid.setAllowDelete(true);
    grid.setHeadingsBold(true);
    // All columns are hidden and locked first, so the fields the window fills in itself, such as
    // table, type and flags, stay out of the user's reach.
    for (int column = 0; column < grid.fieldCount(); ++column) {
        ui::GridColumn hidden;
        hidden.widthTwips = 0;
        hidden.hidden = true;
        hidden.locked = true;
        grid.setColumn(column, hidden);
    }
    // A record set shorter than the expected layout would put the captions on the wrong fields;
    // the columns then stay hidden.
    if (grid.fieldCount() < FR::Count)
        return;
    const struct {
        int column;
        const char* caption;
        int width;
    } shown[] = {
        {FR::FieldName, "Camp / Coloana Filtrata", 2500},
        {FR::Semn, "Semn", 1000},
        {FR::Valoare, "Valoare", 2200},
        {FR::ExpresieSql, "Expresie SQL", 4500},
    };
    for (const auto& s : shown) {
        ui::GridColumn column;
        column.caption = QString::fromLatin1(s.caption);
        column.widthTwips = s.width;
        if (s.column == FR::FieldName)
            column.dropDown = m_fieldList;
        if (s.column == FR::Semn)
            column.dropDown = m_signList;
        // The SQL expression is shown for reading only, so it is locked. Its background is set
        // explicitly to the white of the user rows.
        if (s.column == FR::ExpresieSql) {
            column.locked = true;
            column.backColor = kUserRowColour;
        }
        grid.setColumn(s.column, column);
    }
}

// Writes the condition from the rows as stored, shows it with the rows it admits, and reads the
// rows again.
bool Frm_Filtru_Iesiri_Antet::generate()
{
    const db::Database firm = firmDatabase();
    try {
        // Passes the delivery's own setting for domestic goods along with its key, and gets back
        // both the condition text and the number of rows it admits.
        const FR::Written written = FR::writeCondition(firm, m_delivery.key, m_delivery.Consum_Marfuri_Interne);
        m_count->setText(written.admitted.toString());
        m_condition->setPlainText(written.condition);
        // Compares the text just shown, so the warning and the count box always agree.
        m_zero->setVisible(m_count->text() == QLatin1String("0"));
        // Stays inside the try block, so a failure to read the rows again is reported like a
        // failed write.
        openRows();
    } catch (const std::exception& e) {
        const auto* dbError = dynamic_cast<const db::DbError*>(&e);
        ui::MessageBox::show(QStringLiteral("Eroare:") + (dbError ? dbError->nativeCode() : QString())
                             + QStringLiteral("\r\n") + ui::errorText(e));
        return false;
    }
    return true;
}

// Coming back to the window from another one writes the condition again from the rows as they
// are now. A message or question of the window's own (a modal box) is no other window: coming
// back from it writes nothing, or a row the rules refuse would be offered for storing again and
// bring its message back at once, for ever.
void Frm_Filtru_Iesiri_Antet::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        // Losing activation to a modal box leaves the flag alone; losing it to anything else marks
        // the window as left.
        if (!isActiveWindow()) {
            if (!QApplication::activeModalWidget())
                m_leftWindow = true;
        } else if (m_leftWindow && m_records.rows) {
            // Cleared before the commit, because the commit may open a message of its own. The
            // activation that follows that message then finds the flag down and does not start a
            // second round.
            m_leftWindow = false;
            // A refused commit leaves the edit in the grid and the condition as it was, since
            // generate would read the rows without that edit.
            if (m_grid->commitEdits())
                generate();
        }
    }
    QWidget::changeEvent(event);
}

// Reads the cell through the grid and not from the record set, so it also works for a row being
// added, whose blank flag counts as not implicit.
bool Frm_Filtru_Iesiri_Antet::implicitRow(int row) const
{
    return filterFlagSet(m_grid->cellValue(row, FR::Implicit));
}

// A field chosen brings its table and kind; a date value is kept in ISO form.
bool Frm_Filtru_Iesiri_Antet::beforeCellUpdate(ui::GridCellChange& change)
{
    if (change.column == FR::FieldName) {
        // A name that is not in the list leaves the table and type of the row unchanged.
        const int listRow = m_fieldList->findCode(change.newValue.toString());
        if (listRow >= 0) {
            m_grid->setCellValue(change.row, FR::TableName, m_fields->index(listRow, 1).data(Qt::EditRole));
            m_grid->setCellValue(change.row, FR::FieldType, m_fields->index(listRow, 2).data(Qt::EditRole));
        }
    } else if (change.column == FR::Valoare
               && m_grid->cellValue(change.row, FR::FieldType).toString().toUpper() == QLatin1String("DATETIME")) {
        // The type comes from the chosen field, so the conversion needs the field to be set before
        // the value. A value typed first stays as typed, and so does text that is no valid date.
        const auto date = ui::GridValueParser::parse(change.newValue.toString(), ui::GridValueKind::Date, QLocale());
        if (date && date->toDate().isValid())
            change.newValue = deliveries::filterDateValue(date->toDate());
    }
    // No cell change is refused here; refusals are made for the whole row in beforeRowUpdate.
    return true;
}

// Last step before a row is stored: implicit rows are refused, then the fields the user cannot see
// or need not type are completed.
bool Frm_Filtru_Iesiri_Antet::beforeRowUpdate(int row)
{
    if (implicitRow(row)) {
        ui::MessageBox::show(QStringLiteral("Filtru implicit nu se poate modifica\r\nApasati [ESC] de 2 ori"),
                             QString(), ui::MessageBox::Icon::Information);
        return false;
    }
    // A sign beginning with IS takes no typed operand: whatever stands in the value cell is
    // replaced, so a sign IS with the value 5 is stored with NULL.
    if (m_grid->cellValue(row, FR::Semn).toString().startsWith(QLatin1String("IS")))
        m_grid->setCellValue(row, FR::Valoare, QStringLiteral("NULL"));
    // A new row arrives with both flags blank. Storing 0 makes it explicitly a user row, which can
    // be edited and deleted later; a flag that already holds a value is kept.
    if (ui::CheckRequired(m_grid->cellValue(row, FR::Implicit), QString(), ui::NoRequiredMessage))
        m_grid->setCellValue(row, FR::Implicit, 0);
    if (ui::CheckRequired(m_grid->cellValue(row, FR::ConsumMarfuriRo), QString(), ui::NoRequiredMessage))
        m_grid->setCellValue(row, FR::ConsumMarfuriRo, 0);
    return true;
}

// User rows go on to the grid's own deletion question; implicit rows are refused with a message.
bool Frm_Filtru_Iesiri_Antet::beforeDelete(int row)
{
    if (!implicitRow(row))
        return true;
    ui::MessageBox::show(QStringLiteral("Filtru implicit nu se poate sterge"), QString(),
                         ui::MessageBox::Icon::Information);
    return false;
}

} // namespace tarvix
