/*
 * Shows a read-only list of documents with sorting, searching, filtering and a column of command
 * buttons. The constructor builds the controls, finishLayout adds the commands and spreads the
 * room, and openList reads the rows. Sorting and re-reading both go through openRows, which
 * replaces the record set, while search and filter work on the one already open. The model only
 * points at the record set held in m_rows, so it is always moved to another set, or to none,
 * before the old one is destroyed.
 */
#include "DocumentListWindow.h"
#include "core/DisplayFormat.h"

#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/GridValueParser.h"
#include "widgets/Guarded.h"
#include "widgets/ListColumnOrder.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ReadOnlyList.h"
#include "widgets/RecordSetModel.h"
#include "widgets/ShowError.h"
#include "widgets/VbColor.h"
#include "widgets/WidenToText.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace tarvix::ui {

namespace {

QLabel* documentListLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Decides how a typed search value is parsed. Yes/no columns are searched by number, and kinds not
// named here are taken as text.
GridValueKind searchTypingKindOf(db::RecordSetColumnKind kind)
{
    switch (kind) {
    case db::RecordSetColumnKind::Integer:
    case db::RecordSetColumnKind::Decimal:
    case db::RecordSetColumnKind::Real:
    case db::RecordSetColumnKind::Bool:
        return GridValueKind::Number;
    case db::RecordSetColumnKind::Date:
    case db::RecordSetColumnKind::DateTime:
        return GridValueKind::Date;
    default:
        return GridValueKind::Text;
    }
}

} // namespace

// Only controls are made here; no rows are read, so m_rows stays empty until openList succeeds.
// m_setup is used throughout because the parameter has been moved from.
DocumentListWindow::DocumentListWindow(Setup setup, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_setup(std::move(setup))
{
    setObjectName(m_setup.windowName);
    setWindowTitle(m_setup.caption);
    // Closing destroys the window, so it must be created with new, and a pointer kept to it is not
    // valid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(twips(11880), twips(8490));

    m_status = placeTwips(documentListLabel(QString(), QStringLiteral("Label2"), this), 600, 120, 4200, 375);
    m_status->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: transparent; }").arg(vbColor(0x00800080).name()));

    if (!m_setup.sortHint.isEmpty()) {
        // Under the selection label (its text at the top of its box), above the list: how the
        // list sorts by a column.
        m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* hint = placeTwips(new QLabel(m_setup.sortHint, this), QStringLiteral("Label3"), 600, 375, 4260, 225);
        // The hint shares its band with the sort buttons: a font too wide for its box is made
        // smaller until the whole hint shows.
        QFont font = hint->font();
        // Shrinks in steps of half a point and stops at 6 even if the hint is still too wide: a 9
        // point font takes at most six steps. A font sized in pixels reports -1 points and is left
        // as it is.
        while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(m_setup.sortHint) > hint->width())
            font.setPointSizeF(font.pointSizeF() - 0.5);
        hint->setFont(font);
        hint->setStyleSheet(
            QStringLiteral("QLabel { color: %1; background: transparent; }").arg(vbColor(0x00FF0000).name()));
    }

    m_grid = placeTwips(new DataGrid(this), m_setup.listName, 600, 600, 9615, 6735);
    ReadOnlyList(*m_grid, ListTyping::Ignored);
    m_grid->setHeadingLines(2);
    m_grid->setFrozenColumnCount(2);
    m_model = new RecordSetModel(this);
    BindGridToRecordSet(*m_grid, *m_model, m_setup.common);
    // The signal also comes when only the column changes; the selection text depends on the row
    // alone.
    connect(m_grid, &DataGrid::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (row != previousRow)
            showSelection();
    });
    connect(m_grid, &DataGrid::headerClicked, this, &DocumentListWindow::sortByColumn);

    const auto sortButton = [this](const QString& text, const QString& name, int left, int width) {
        auto* button = placeTwips(new CommandButton(text, this), name, left, 120, width, 375);
        button->setPlain(0x00C0FFC0, false);
        return button;
    };
    connect(sortButton(QStringLiteral("Revenire la Sortare dupa Document"), QStringLiteral("CmdSortDoc"), 4860, 2760),
            &QPushButton::clicked, this, &DocumentListWindow::sortByDocument);
    connect(sortButton(QStringLiteral("Revenire la Sortare dupa DV"), QStringLiteral("CmdSortDV"), 7680, 2535),
            &QPushButton::clicked, this, &DocumentListWindow::sortByDeclaration);

    // The search row under the list.
    auto* searchLabel =
        placeTwips(documentListLabel(QStringLiteral("Cautare in coloana :"), QStringLiteral("Label1_0"), this), 600,
                   7500, 2100, 255);
    m_field = placeTwips(new QComboBox(this), QStringLiteral("Combo_Field"), 2760, 7440, 1995, 315);
    for (const db::DocumentListColumn& column : m_setup.columns)
        if (!column.hidden)
            m_field->addItem(column.caption);
    // No column is chosen at first, so searchCondition asks for one until the user picks it.
    m_field->setCurrentIndex(-1);
    auto* valueLabel =
        placeTwips(documentListLabel(QStringLiteral("Expresie cautata :"), QStringLiteral("Label1_1"), this), 4800,
                   7500, 1920, 255);
    valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value = placeTwips(new QLineEdit(this), QStringLiteral("Txt_SearchValue"), 6780, 7440, 1455, 315);
    auto* find = placeTwips(new CommandButton(QStringLiteral("Cautare"), this), QStringLiteral("CmdCautare"), 8280,
                            7440, 975, 375);
    connect(find, &QPushButton::clicked, this, &DocumentListWindow::search);
    auto* narrow = placeTwips(new CommandButton(QStringLiteral("Filtrare"), this), QStringLiteral("CmdFilter"), 9300,
                              7440, 975, 375);
    connect(narrow, &QPushButton::clicked, this, &DocumentListWindow::filter);
    // Kept so that finishLayout can move the whole search row below the enlarged list.
    m_searchRow = {searchLabel, m_field, valueLabel, m_value, find, narrow};
}

// Members are destroyed before child objects, so without this the model would outlive the record
// set it points at.
DocumentListWindow::~DocumentListWindow()
{
    release();
}

// Places the commands from top to bottom in the order given, then fits the window to its captions
// and the screen. Meant to be called once, since each call adds a new column of buttons at the
// same place.
void DocumentListWindow::finishLayout(const QList<Command>& commands)
{
    QList<QWidget*> column;
    int top = 600;
    for (const Command& command : commands) {
        auto* button = placeTwips(new CommandButton(command.caption, this), command.name, 10320, top, 1500, 375);
        if (command.plainColour)
            button->setPlain(command.plainColour);
        if (!command.tip.isEmpty())
            button->setToolTip(command.tip);
        // A command without a `run` action still gets its button, disabled and with a tip, so the
        // column keeps its arrangement.
        if (command.run) {
            connect(button, &QPushButton::clicked, this, command.run);
        } else {
            // A command without its window yet says so, like every command not yet built.
            button->setEnabled(false);
            button->setToolTip(command.disabledTip.isEmpty() ? notYetTip() : command.disabledTip);
        }
        column << button;
        // A button is 375 high and 60 is left between two, so the tops run 600, 1035, 1470 and so
        // on.
        top += 435;
    }
    // A caption wider than its button widens the whole column, toward the list, which gives up
    // that room; the column keeps its right edge.
    int widest = twips(1500);
    // The widest caption has to be known before any button gets its final width, hence two passes
    // over the column.
    for (QWidget* button : std::as_const(column)) {
        WidenToText(button, Qt::AlignRight);
        widest = std::max(widest, button->width());
    }
    const int right = twips(10320 + 1500);
    for (QWidget* button : std::as_const(column))
        button->setGeometry(right - widest, button->y(), widest, button->height());
    // The right edge is at 11820 twips. If the widest button needs 1800, the column starts at
    // 10020 instead of 10320, and the list becomes 300 narrower.
    if (right - widest < twips(10320))
        m_grid->resize(m_grid->width() - (twips(10320) - (right - widest)), m_grid->height());
    // Extra room is given out after the widening: the list grows both ways, the search row moves
    // down with its lower edge and the commands move right with its right edge.
    const LayoutExtra& extra = m_setup.extra;
    extra.grow(m_grid, Qt::Horizontal | Qt::Vertical);
    for (QWidget* control : std::as_const(m_searchRow))
        extra.shift({control}, Qt::Vertical);
    for (QWidget* control : std::as_const(column))
        extra.shift({control}, Qt::Horizontal);
    extra.grow(this, Qt::Horizontal | Qt::Vertical);
    // Adds the maximized flag and leaves the other window states alone.
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Reads the rows in document order. The stored column order is loaded only after the first
// successful read, when the grid has its columns, and not again, so a later call keeps what the
// user has since rearranged.
bool DocumentListWindow::openList()
{
    if (!openRows(m_setup.documentOrder, true))
        return false;
    if (!m_orderRestored) {
        LoadListColumnOrder(m_setup.windowName, m_setup.listName, m_grid->horizontalHeader());
        m_orderRestored = true;
    }
    return true;
}

// Opens a new record set in the given order and swaps it in only once it has been read. On failure
// the old rows, their order and the grid stay as they were, and the result is false;
// `reportFailure` decides only whether the error is shown.
bool DocumentListWindow::openRows(const QList<db::RecordSetSortKey>& order, bool reportFailure)
{
    const db::Database firm = m_setup.firm();
    std::unique_ptr<db::RecordSet> rows;
    try {
        rows = db::RecordSet::open(firm, listOptions(firm.dialect(), order));
    } catch (const std::exception& e) {
        if (reportFailure)
            showError(e, m_setup.readErrorPrefix, this);
        return false;
    }
    // The model takes the new set while the old one is still alive; the next line destroys the old
    // one.
    m_model->setRecordSet(rows.get());
    m_rows = std::move(rows);
    // Recorded only after success, so readAgain repeats the last order that worked.
    m_order = order;
    setUpColumns();
    showSelection();
    return true;
}

// Applies the configured columns by position, as far as both the setup and the grid reach. Each
// starts from the grid's present column, so an empty caption or a width of 0 keeps what is there.
void DocumentListWindow::setUpColumns()
{
    const QList<db::DocumentListColumn>& columns = m_setup.columns;
    for (int i = 0; i < columns.size() && i < m_grid->fieldCount(); ++i) {
        GridColumn setup = m_grid->column(i);
        if (!columns[i].caption.isEmpty())
            setup.caption = columns[i].caption;
        if (columns[i].widthTwips > 0)
            setup.widthTwips = columns[i].widthTwips;
        setup.alignment = columns[i].centred ? Qt::AlignHCenter : Qt::AlignLeft;
        setup.checkBox = columns[i].checkBox;
        setup.hidden = columns[i].hidden;
        setup.locked = true;
        // Date columns are recognised by field name: those ending in "_Data", and "Termen".
        if (columns[i].field.endsWith(QLatin1String("_Data")) || columns[i].field == QLatin1String("Termen"))
            setup.format = QStringLiteral("Short Date");
        m_grid->setColumn(i, setup);
    }
}

// Relies on the first two fields being the document's number and date. With no current row the
// label keeps its previous text; a Null number or an invalid date leaves its part empty.
void DocumentListWindow::showSelection()
{
    if (!m_rows || m_rows->position() < 0 || m_rows->position() >= m_rows->rowCount())
        return;
    const QVariant number = m_rows->value(0);
    const QVariant date = m_rows->value(1);
    // The date may arrive with or without a time of day; only the day is shown.
    const QDate day = date.typeId() == QMetaType::QDateTime ? date.toDateTime().date() : date.toDate();
    m_status->setText(QStringLiteral("Selectia curenta : ") + (number.isNull() ? QString() : number.toString())
                      + QStringLiteral(" - ")
                      + (day.isValid() ? DisplayFormat::shortDate(day) : QString()));
}

bool DocumentListWindow::requery()
{
    return readAgain(true);
}

// Reads the rows again in the current order and tries to return to the same document. The key
// values are copied first, because openRows destroys the record set they come from.
bool DocumentListWindow::readAgain(bool reportFailure)
{
    QVariantList key;
    const bool hadRow = m_rows && m_rows->position() >= 0 && m_rows->position() < m_rows->rowCount();
    if (hadRow)
        for (const QString& field : std::as_const(m_setup.keyFields))
            key << m_rows->value(m_rows->position(), m_rows->columnIndex(field));
    if (!openRows(m_order, reportFailure))
        return false;
    if (hadRow && !key.isEmpty()) {
        using Op = db::RecordSetCondition::Op;
        // All key fields are joined with "and", so a key of two fields matches only a row where
        // both are equal.
        db::RecordSetCondition sameKey(m_setup.keyFields.first(), Op::Equal, key.first());
        for (int i = 1; i < key.size(); ++i)
            sameKey.andWhere(m_setup.keyFields[i], Op::Equal, key[i]);
        // The outcome of this search is ignored: the rows have been read, so the call counts as
        // successful even if the former document is gone.
        silently([&] { m_rows->findFirst(sameKey); });
    }
    // openRows has already shown its starting row; the label is written again for the row found.
    showSelection();
    return true;
}

// Sorts by the clicked column, with the document order passed along to headingOrder. Clicks
// outside the configured columns are ignored. When the read fails, a short message replaces the
// error's own text and the list goes back to document order.
void DocumentListWindow::sortByColumn(int column)
{
    if (column < 0 || column >= m_setup.columns.size())
        return;
    if (!openRows(db::headingOrder(m_setup.columns[column].field, m_setup.documentOrder), false)) {
        MessageBox::show(QStringLiteral("Eroare sortare"), QStringLiteral("Mesaj"), MessageBox::Icon::Error);
        sortByDocument();
    }
}

void DocumentListWindow::sortByDocument()
{
    openRows(m_setup.documentOrder, true);
}

void DocumentListWindow::sortByDeclaration()
{
    openRows(m_setup.declarationOrder, true);
}

// Builds the condition shared by search and filter, or gives none when the column or the value is
// missing, no rows are open or the value cannot be parsed. Both callers use m_rows without a test
// of their own and depend on the check made here.
std::optional<db::RecordSetCondition> DocumentListWindow::searchCondition()
{
    if (CheckRequired(m_field->currentIndex() < 0 ? QVariant() : QVariant(m_field->currentText()),
                      QStringLiteral("Coloana de cautare"), ShowRequiredMessage))
        return std::nullopt;
    if (CheckRequired(m_value->text(), QStringLiteral("Expresie de cautare"), ShowRequiredMessage))
        return std::nullopt;
    if (!m_rows)
        return std::nullopt;
    const QString field = m_setup.columns.at(m_field->currentIndex()).field;
    // The column's kind comes from the open record set and decides both how the text is parsed, in
    // the user's locale, and how the condition is built.
    const db::RecordSetColumnKind kind = m_rows->columns().at(m_rows->columnIndex(field)).kind;
    const std::optional<QVariant> typed = GridValueParser::parse(m_value->text(), searchTypingKindOf(kind), QLocale());
    if (!typed)
        return std::nullopt; // a value that does not suit the column changes nothing
    return db::listSearchCondition(field, kind, *typed);
}

// Moves to a matching row and leaves the set of rows as it is, unlike filter.
void DocumentListWindow::search()
{
    const std::optional<db::RecordSetCondition> condition = searchCondition();
    if (!condition)
        return;
    silently([&] { m_rows->findFirst(*condition); });
}

// The row count takes the place of the selection text once the filter has been applied; the next
// change of row writes the selection there again.
void DocumentListWindow::filter()
{
    const std::optional<db::RecordSetCondition> condition = searchCondition();
    if (!condition)
        return;
    if (silently([&] { m_rows->setFilter(*condition); }))
        m_status->setText(QStringLiteral("Inregistrari: ") + QString::number(m_rows->rowCount()));
}

// Only activation of this window counts, not its loss. A window with no open rows is skipped,
// which covers one that never opened and one already released by closeEvent; requeriesOnActivation
// lets a kind of list opt out.
void DocumentListWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Back from a window that may have changed data: the rows are read again.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !m_rows || !requeriesOnActivation())
        return;
    // A read that keeps failing is told once, not at every activation its message gives back.
    m_activationFailed = !readAgain(!m_activationFailed);
}

// Detaches the model before destroying the rows. A closed window passes here twice, from
// closeEvent and from the destructor, and the second pass finds nothing left to free.
void DocumentListWindow::release()
{
    if (m_model)
        m_model->setRecordSet(nullptr);
    m_rows.reset();
}

// The column order is saved while the grid is still bound to its rows, before release takes them
// away.
void DocumentListWindow::closeEvent(QCloseEvent* event)
{
    SaveListColumnOrder(m_setup.windowName, m_setup.listName, m_grid->horizontalHeader());
    release();
    event->accept();
}

} // namespace tarvix::ui
