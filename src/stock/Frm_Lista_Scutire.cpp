/*
 * Lists the global exemption invoices and starts the work on them: editor, balance report,
 * deletion, search and sorting. openRows() does the reading: it opens the rows in the order
 * m_order holds and gives them to the grid's model, and requery() wraps it to return to the same
 * invoice afterwards. The position in the record set is the selection, and selectedKey() turns it
 * into the number and date that the commands work with. m_lastMode records how the editor was last
 * asked for, which lets changeEvent() decide whether coming back needs a new read.
 */
#include "Frm_Lista_Scutire.h"

#include "core/DisplayFormat.h"
#include "database/DbError.h"
#include "database/DocumentList.h"
#include "reports/logic/ReportRequest.h"
#include "session/AppState.h"
#include "stock/logic/ExemptionRequests.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/GridValueParser.h"
#include "widgets/Guarded.h"
#include "widgets/LayoutExtra.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ReadOnlyList.h"
#include "widgets/RecordSetModel.h"
#include "widgets/ShowError.h"
#include "widgets/VbColor.h"
#include "widgets/WindowRegistry.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace tarvix {

namespace {

struct ExemptionListColumn {
    const char* caption;
    // In twips.
    int width;
    bool centred;
};

// The order is shared by three places: openRows() gives item i to field i of the rows, the search
// box lists the captions in this order, and search() uses the chosen index in
// ExemptionList::fields(). A column added or moved here must be added or moved there too.
const ExemptionListColumn kExemptionListColumns[] = {
    {"Factura Numar", 1500, false}, {"Factura Data", 1200, true}, {"Aut Scutire", 1500, false},
    {"Valabila", 1200, true},       {"Aut PAS", 1500, false},     {"Moneda", 900, false},
};

QLabel* exemptionListLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Tells search() how to read the typed text for a column. A Bool column is searched by number, and
// a kind not named here takes the text as it is.
ui::GridValueKind exemptionSearchKind(db::RecordSetColumnKind kind)
{
    switch (kind) {
    case db::RecordSetColumnKind::Integer:
    case db::RecordSetColumnKind::Decimal:
    case db::RecordSetColumnKind::Real:
    case db::RecordSetColumnKind::Bool:
        return ui::GridValueKind::Number;
    case db::RecordSetColumnKind::Date:
    case db::RecordSetColumnKind::DateTime:
        return ui::GridValueKind::Date;
    default:
        return ui::GridValueKind::Text;
    }
}

// The value may arrive as a date or as a date with time; the time is dropped. A null or unreadable
// value gives an empty text instead of an invalid date.
QString exemptionDateText(const QVariant& value)
{
    const QDate day = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
    return day.isValid() ? DisplayFormat::shortDate(day) : QString();
}

} // namespace

Frm_Lista_Scutire::Frm_Lista_Scutire(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Lista_Scutire"));
    setWindowTitle(QStringLiteral("Lista Facturilor globale de scutire"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(11880), ui::twips(8565));

    m_status = ui::placeTwips(exemptionListLabel(QString(), QStringLiteral("Label2"), this), 600, 120, 5055, 255);
    m_status->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: transparent; }").arg(ui::vbColor(0x00800080).name()));
    m_grid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("ListaScutire"), 600, 480, 8055, 6735);
    ui::ReadOnlyList(*m_grid, ui::ListTyping::Ignored);
    m_model = new ui::RecordSetModel(this);
    ui::BindGridToRecordSet(*m_grid, *m_model, [] { return FirmWindow::commonDatabase(); });
    // The signal also comes when the current cell moves within a row; the status line depends on
    // the row alone, so those moves are passed over.
    connect(m_grid, &ui::DataGrid::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (row != previousRow)
            showSelection();
    });
    connect(m_grid, &ui::DataGrid::headerClicked, this, &Frm_Lista_Scutire::sortByColumn);

    // Makes one button of the right-hand column: left edge and size are fixed, only the top
    // differs. The button is returned so that a tooltip or colour can be added in the same
    // statement.
    const auto command = [this](const QString& text, const QString& name, int top, void (Frm_Lista_Scutire::*run)()) {
        auto* button = ui::placeTwips(new ui::CommandButton(text, this), name, 10320, top, 1455, 375);
        connect(button, &QPushButton::clicked, this, run);
        return button;
    };
    command(QStringLiteral("Adauga"), QStringLiteral("CmdAdauga"), 360, &Frm_Lista_Scutire::addInvoice)
        ->setToolTip(QStringLiteral("Adauga un document nou"));
    command(QStringLiteral("Modificare"), QStringLiteral("CmdModificare"), 840, &Frm_Lista_Scutire::modifyInvoice)
        ->setToolTip(QStringLiteral("Modifica documentul selectat"));
    command(QStringLiteral("Vizualizare"), QStringLiteral("CmdVizualizare"), 1320, &Frm_Lista_Scutire::viewInvoice);
    command(QStringLiteral("Sold Scutire"), QStringLiteral("CmdSold"), 2160, &Frm_Lista_Scutire::showBalance);
    command(QStringLiteral("Sterge"), QStringLiteral("CmdSterge"), 3240, &Frm_Lista_Scutire::deleteInvoice)
        ->setPlain(0x008080FF);

    auto* searchLabel = ui::placeTwips(
        exemptionListLabel(QStringLiteral("Cautare in coloana :"), QStringLiteral("Label1_0"), this), 600, 7500, 2100, 255);
    m_field = ui::placeTwips(new QComboBox(this), QStringLiteral("Combo_Field"), 2760, 7440, 1995, 315);
    for (const ExemptionListColumn& c : kExemptionListColumns)
        m_field->addItem(QString::fromLatin1(c.caption));
    // Adding the first item to an empty box selects it, so the choice is taken back; search() then
    // asks for a column instead of silently using the first.
    m_field->setCurrentIndex(-1);
    auto* valueLabel = ui::placeTwips(
        exemptionListLabel(QStringLiteral("Expresie cautata :"), QStringLiteral("Label1_1"), this), 4800, 7500, 1920, 255);
    valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value = ui::placeTwips(new QLineEdit(this), QStringLiteral("Txt_SearchValue"), 6780, 7440, 2295, 315);
    auto* find =
        ui::placeTwips(new ui::CommandButton(QStringLiteral("Cautare"), this), QStringLiteral("CmdCautare"), 9240, 7365,
                       1215, 375);
    connect(find, &QPushButton::clicked, this, &Frm_Lista_Scutire::search);

    const ui::LayoutExtra extra{session().LayoutExtraWidth, session().LayoutExtraHeight};
    // The list grows downwards and the search row moves down by the same amount, so they cannot
    // overlap: the list ends at 480 + 6735 = 7215 twips and the highest control of the row starts
    // at 7365.
    extra.grow(m_grid, Qt::Vertical);
    extra.grow(this, Qt::Horizontal | Qt::Vertical);
    // The casts give the braced list a single element type; with the different widget classes the
    // loop would not compile.
    for (QWidget* control : {static_cast<QWidget*>(searchLabel), static_cast<QWidget*>(m_field),
                             static_cast<QWidget*>(valueLabel), static_cast<QWidget*>(m_value),
                             static_cast<QWidget*>(find)})
        extra.shift({control}, Qt::Vertical);
    // A failed read is told by openRows() itself, and the window still opens, without rows.
    openRows();
    setWindowState(windowState() | Qt::WindowMaximized);
}

Frm_Lista_Scutire::~Frm_Lista_Scutire()
{
    // The model is a child of the window and is destroyed after m_rows, so it must not keep the
    // pointer.
    m_model->setRecordSet(nullptr);
}

bool Frm_Lista_Scutire::openRows()
{
    // The new rows are opened into a local, so a read that fails leaves the old rows in the grid
    // and m_rows unchanged.
    std::unique_ptr<db::RecordSet> rows;
    try {
        rows = db::RecordSet::open(firmDatabase(), stock::ExemptionList::options(m_order.keys));
    } catch (const std::exception& e) {
        ui::showError(e, QString(), this);
        return false;
    }
    // The model moves to the new rows before the next line frees the old ones; in the reverse
    // order it would point at a deleted record set in between.
    m_model->setRecordSet(rows.get());
    m_rows = std::move(rows);
    int i = 0;
    for (const ExemptionListColumn& c : kExemptionListColumns) {
        // With fewer fields than captions the remaining captions are dropped, as column() would be
        // asked for a field that is not there.
        if (i >= m_grid->fieldCount())
            break;
        ui::GridColumn column = m_grid->column(i);
        column.caption = QString::fromLatin1(c.caption);
        column.widthTwips = c.width;
        column.alignment = c.centred ? Qt::AlignHCenter : Qt::AlignLeft;
        column.locked = true;
        m_grid->setColumn(i++, column);
    }
    m_grid->setHeadingsBold(true);
    m_grid->setHeadingAlignment(Qt::AlignCenter);
    showSelection();
    return true;
}

bool Frm_Lista_Scutire::requery()
{
    // The key is taken before the read because openRows() replaces the rows it comes from.
    const std::optional<db::ExemptionInvoiceKey> kept = selectedKey();
    if (!openRows())
        return false;
    if (kept) {
        using Op = db::RecordSetCondition::Op;
        // An invoice is identified by number and date together, so a row must match both. After a
        // deletion the kept key names a row that is gone, and there is nothing to return to.
        db::RecordSetCondition same(QStringLiteral("Numar_Factura"), Op::Equal, kept->Numar_Factura);
        same.andWhere(QStringLiteral("Data_Factura"), Op::Equal, kept->Data_Factura);
        ui::silently([&] { m_rows->findFirst(same); });
    }
    // openRows() has already written the status line, but the search may have moved the position
    // since.
    showSelection();
    return true;
}

void Frm_Lista_Scutire::sortByColumn(int column)
{
    const QStringList fields = stock::ExemptionList::fields();
    // An index outside the known fields is ignored, which also keeps fields.at() within its range.
    if (column < 0 || column >= fields.size())
        return;
    // click() records the heading in m_order and answers whether the rows must be read again.
    // openRows() is called directly, so the earlier selection is not looked up in the new order.
    if (m_order.click(fields.at(column)))
        openRows();
}

std::optional<db::ExemptionInvoiceKey> Frm_Lista_Scutire::selectedKey() const
{
    // A position outside the rows means there is no current row: with three rows 0 to 2 count,
    // while -1 and 3 do not. An empty list fails the test at any position.
    if (!m_rows || m_rows->position() < 0 || m_rows->position() >= m_rows->rowCount())
        return std::nullopt;
    const QVariant number = m_rows->value(0);
    // A row without an invoice number cannot be addressed, so it counts as no selection.
    if (ui::CheckRequired(number, QString(), ui::NoRequiredMessage))
        return std::nullopt;
    const QVariant date = m_rows->value(1);
    return db::ExemptionInvoiceKey{number.toString(),
                                   date.typeId() == QMetaType::QDateTime ? date.toDateTime().date() : date.toDate()};
}

// For the commands that need an invoice: unlike selectedKey() it tells the user when there is
// none, so callers just stop on an empty result.
std::optional<db::ExemptionInvoiceKey> Frm_Lista_Scutire::requireSelection() const
{
    std::optional<db::ExemptionInvoiceKey> key = selectedKey();
    if (!key)
        ui::MessageBox::show(QStringLiteral("Selectati un document"), ui::MessageBox::titleMessage(),
                             ui::MessageBox::Icon::Error);
    return key;
}

void Frm_Lista_Scutire::openEditor(EditorMode mode)
{
    // Noted before anything opens, because changeEvent() reads it when this window becomes active
    // again.
    m_lastMode = mode;
    // Other forms are closed before the editor opens; the names passed are those of the main menu
    // and of this window.
    ui::WindowRegistry::instance().closeOtherForms(QStringLiteral("Frm_Meniu_Principal"), objectName());
    // A new invoice has no key yet, so adding works on an empty list too and needs no selection.
    if (mode == EditorMode::Add) {
        ui::WindowRegistry::instance().open(stock::ExemptionEditorRequest{mode, {}});
        return;
    }
    const std::optional<db::ExemptionInvoiceKey> key = requireSelection();
    if (key)
        ui::WindowRegistry::instance().open(stock::ExemptionEditorRequest{mode, *key});
}

void Frm_Lista_Scutire::addInvoice()
{
    openEditor(EditorMode::Add);
}

void Frm_Lista_Scutire::modifyInvoice()
{
    openEditor(EditorMode::Modify);
}

void Frm_Lista_Scutire::viewInvoice()
{
    openEditor(EditorMode::View);
}

void Frm_Lista_Scutire::showBalance()
{
    const std::optional<db::ExemptionInvoiceKey> key = requireSelection();
    if (!key)
        return;
    // The two values carry no names, so their order counts: invoice number first, then date.
    ui::WindowRegistry::instance().open(
        reports::ReportRequest::catalogue(10006, {key->Numar_Factura, key->Data_Factura}));
}

void Frm_Lista_Scutire::deleteInvoice()
{
    const std::optional<db::ExemptionInvoiceKey> key = requireSelection();
    if (!key)
        return;
    // The default answer is No, so pressing Enter by reflex deletes nothing. No and Cancel are
    // treated alike: anything but Yes leaves the invoice alone.
    const auto answer = ui::MessageBox::showWithDefault(
        QStringLiteral("STERGETI ACEST DOCUMENT?\r\n") + key->Numar_Factura + QStringLiteral(" - ")
            + DisplayFormat::shortDate(key->Data_Factura),
        ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Warning, ui::MessageBox::Buttons::YesNoCancel,
        ui::MessageBox::Answer::No, this);
    if (answer != ui::MessageBox::Answer::Yes)
        return;
    try {
        // A refusal comes back as a result, not as an exception: Carried means that something was
        // already consumed from the invoice. The list is then not read again.
        if (stock::deleteExemptionInvoice(firmDatabase(), *key) == stock::ExemptionDeletion::Carried) {
            ui::MessageBox::show(QStringLiteral("NU SE POATE STERGE\r\nDin aceast document s-a consumat"),
                                 ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Error, ui::MessageBox::Buttons::Ok,
                                 this);
            return;
        }
    } catch (const std::exception& e) {
        // Only a database error has a native code; for any other exception the text after
        // "Eroare:" stays empty and the message follows on the next line.
        const auto* dbError = dynamic_cast<const db::DbError*>(&e);
        ui::MessageBox::show(QStringLiteral("Eroare:") + (dbError ? dbError->nativeCode() : QString())
                                 + QStringLiteral("\r\n") + ui::errorText(e),
                             ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Error, ui::MessageBox::Buttons::Ok,
                             this);
        return;
    }
    requery();
}

void Frm_Lista_Scutire::search()
{
    // With no column chosen an empty QVariant is passed, which counts as missing and brings up the
    // message. This also keeps the index used below from being -1.
    if (ui::CheckRequired(m_field->currentIndex() < 0 ? QVariant() : QVariant(m_field->currentText()),
                          QStringLiteral("Coloana de cautare"), ui::ShowRequiredMessage))
        return;
    if (ui::CheckRequired(m_value->text(), QStringLiteral("Expresie de cautare"), ui::ShowRequiredMessage))
        return;
    if (!m_rows)
        return;
    // The caption's place in the box gives the field: "Valabila" is the fourth item, so index 3
    // takes the fourth name in fields().
    const QString field = stock::ExemptionList::fields().at(m_field->currentIndex());
    const db::RecordSetColumnKind kind = m_rows->columns().at(m_rows->columnIndex(field)).kind;
    // The text is read by the default locale, so dates and decimal separators follow the user's
    // settings.
    const std::optional<QVariant> typed =
        ui::GridValueParser::parse(m_value->text(), exemptionSearchKind(kind), QLocale());
    if (!typed)
        return; // a value the column cannot hold finds nothing
    // The condition can be empty as well; then the selection stays where it is.
    const std::optional<db::RecordSetCondition> condition = db::listSearchCondition(field, kind, *typed);
    if (condition)
        ui::silently([&] { m_rows->findFirst(*condition); });
}

void Frm_Lista_Scutire::showSelection()
{
    if (!m_rows || m_rows->position() < 0 || m_rows->position() >= m_rows->rowCount())
        return;
    // A missing number or date leaves its side of the dash empty.
    const QVariant number = m_rows->value(0);
    m_status->setText(QStringLiteral("Selectia curenta : ") + (number.isNull() ? QString() : number.toString())
                      + QStringLiteral(" - ") + exemptionDateText(m_rows->value(1)));
}

void Frm_Lista_Scutire::changeEvent(QEvent* event)
{
    // ActivationChange comes both when the window gains and when it loses activation, so
    // isActiveWindow() picks out the gain. m_lastMode is not reset here: after an add or a change
    // each later return reads the rows again, until the editor is opened for viewing.
    QWidget::changeEvent(event);
    // Back from the editor after an add or a change: the rows are read again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_rows && m_lastMode != EditorMode::View)
        ui::silently([&] { requery(); });
}

} // namespace tarvix
