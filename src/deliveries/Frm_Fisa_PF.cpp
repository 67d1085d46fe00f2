/*
 * Runs the editor window for one sheet: a header record shown in boxes and its material lines in
 * an editable grid. Opening replaces both record sets together, a new sheet then gets an added
 * header row, and the boxes are filled before the grid is laid out. The flag m_stored, set from
 * what was read, decides whether the product can still be chosen and whether saving must write it.
 * Storing a new header reopens the sheet by its product, so the grid gets that product's lines.
 * Edits in the grid are checked per cell and per row.
 */
#include "Frm_Fisa_PF.h"
#include "core/DisplayFormat.h"

#include "deliveries/logic/DeliveryLookups.h"
#include "lookup/LookupCellCode.h"

#include "database/RecordSetDataError.h"
#include "session/AppState.h"
#include "firmui/GridSettings.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/EnterMovesFocus.h"
#include "widgets/ExcelExport.h"
#include "widgets/GridBinding.h"
#include "widgets/GridColours.h"
#include "widgets/GridValueParser.h"
#include "widgets/Guarded.h"
#include "widgets/LayoutExtra.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/PrintGridPreview.h"
#include "widgets/RecordSetModel.h"
#include "widgets/SelectAllText.h"
#include "widgets/ShowError.h"
#include "widgets/VbColor.h"
#include "core/Decimal.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace tarvix {

namespace {

using SH = deliveries::TechSheetRecords;

// These colours hold blue in the high byte and red in the low one: 0x00FF0000 is pure blue, while
// 0x0000FFFF is green plus red, hence yellow.
constexpr quint32 kSheetNetColour = 0x00C0E0FF;   // light orange
constexpr quint32 kSheetGrossColour = 0x0000FFFF; // yellow
constexpr quint32 kSheetLineText = 0x00FF0000;    // blue
const char* const kSheetNumberFormat = "##,##0.0000";

// Asks the shared check without showing a message, so no caption is needed. True means the value
// is missing, not that it is acceptable.
bool sheetValueMissing(const QVariant& value)
{
    return ui::CheckRequired(value, QString(), ui::NoRequiredMessage);
}

// A blank gives no value instead of zero, so the range rules can tell an empty cell from a typed
// 0.
std::optional<Decimal> sheetNumber(const QVariant& value)
{
    return sheetValueMissing(value) ? std::nullopt : Decimal::fromVariant(value);
}

void refuseSheetValue(const QString& text)
{
    ui::MessageBox::show(text, ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Error);
}

} // namespace

Frm_Fisa_PF::Frm_Fisa_PF(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Fisa_PF"));
    setWindowTitle(QStringLiteral("Fisa tehnologica"));
    // Closing deletes the window, so it must be created with new, and a pointer kept to it is dead
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The records are members and are destroyed before the QWidget base deletes its children, of which
// the model is one. Detaching here keeps the model from pointing at a freed record set in between.
Frm_Fisa_PF::~Frm_Fisa_PF()
{
    m_model->setRecordSet(nullptr);
}

// Creates and wires the controls without reading a sheet. The constructor runs it, so the later
// methods can use the control pointers without testing them.
void Frm_Fisa_PF::buildControls()
{
    resize(ui::twips(10590), ui::twips(6615));
    const char* const captions[] = {"Cod Produs Finit", "Data Intocmirii",     "Numar unitati pe fisa",
                                    "Versiune produs",  "Cheltuieli estimate", "Moneda"};
    // Left and top in twips, in the order of the captions. A caption starts 45 twips lower than
    // its box: the box at 120 has its caption at 165.
    const int places[][2] = {{120, 120}, {120, 480}, {120, 840}, {120, 1200}, {5280, 120}, {5280, 480}};
    QList<QWidget*> boxes;
    for (int i = 0; i < 6; ++i) {
        auto* label =
            ui::placeTwips(new QLabel(QString::fromLatin1(captions[i]), this),
                           QStringLiteral("Lbl_Txt_Fisa_PF_%1").arg(i), places[i][0], places[i][1] + 45, 2000, 255);
        label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(ui::vbColor(i < 3 ? 0x00C00000 : 0).name()));
    }
    m_product = ui::placeTwips(new ui::LookupCombo(this), QStringLiteral("TXT_Cod_PF"), 2160, 120, 2200, 315);
    m_date = ui::placeTwips(new QLineEdit(this), QStringLiteral("Txt_Data_Intocmirii"), 2160, 480, 2200, 315);
    m_units = ui::placeTwips(new QLineEdit(this), QStringLiteral("Txt_Nr_Unitati_Pe_Fisa"), 2160, 840, 2200, 315);
    m_version = ui::placeTwips(new QLineEdit(this), QStringLiteral("Txt_Versiunea"), 2160, 1200, 2200, 315);
    m_costs = ui::placeTwips(new QLineEdit(this), QStringLiteral("Txt_Cheltuieli_Estimate"), 7320, 120, 2200, 315);
    m_currency = ui::placeTwips(new QLineEdit(this), QStringLiteral("TXT_Moneda"), 7320, 480, 2200, 315);
    m_gross =
        ui::placeTwips(new QCheckBox(QStringLiteral("Consum care include si deseurile (resturi tehnologice)"), this),
                       QStringLiteral("CHK_Consum_Brut"), 5280, 840, 5190, 315);
    m_gross->setStyleSheet(QStringLiteral("QCheckBox { color: %1; }").arg(ui::vbColor(0x00C00000).name()));
    connect(m_gross, &QCheckBox::toggled, this, &Frm_Fisa_PF::showWasteCaption);
    // The check box is left out on purpose of both uses of this list: the Enter handling and the
    // filter that selects a box's text.
    boxes = {m_product, m_date, m_units, m_version, m_costs, m_currency};
    ui::EnterMovesFocus(this, boxes);
    for (QWidget* box : boxes)
        box->installEventFilter(this);

    // A null run marks the save button. saveHeader takes a flag and returns a bool, so it does not
    // fit this pointer type; the lambda below calls it with the default flag, which shows
    // refusals.
    const struct {
        const char* name;
        const char* caption;
        int left, width;
        void (Frm_Fisa_PF::*run)();
    } buttons[] = {
        {"CmdUpdate", "Retine Modificari", 120, 1695, nullptr},
        {"CmdRefresh", "Refresh", 1935, 1335, &Frm_Fisa_PF::refresh},
        {"Cmd_Excel", "Transfera Excel", 3390, 1455, &Frm_Fisa_PF::exportLines},
        {"CmdPrint", "Tipareste", 4965, 1215, &Frm_Fisa_PF::print},
    };
    for (const auto& b : buttons) {
        auto* button = ui::placeTwips(new ui::CommandButton(QString::fromLatin1(b.caption), this),
                                      QString::fromLatin1(b.name), b.left, 1680, b.width, 375);
        if (b.run)
            connect(button, &ui::CommandButton::clicked, this, b.run);
        else
            connect(button, &ui::CommandButton::clicked, this, [this] { saveHeader(); });
    }

    m_grid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("Grid_Fisa_PF"), 120, 2160, 10350, 3960);
    m_model = new ui::RecordSetModel(this);
    ui::BindGridToRecordSet(*m_grid, *m_model, [] { return commonDatabase(); });
    m_grid->setDeleteQuestion(QStringLiteral("Stergeti inregistrarea ?"));
    ui::GridEvents& events = m_grid->events();
    // Both hooks answer false to refuse: the first for a single cell, the second for the whole
    // line before it is stored.
    events.beforeCellUpdate = [this](ui::GridCellChange& change) { return beforeCellUpdate(change); };
    events.beforeRowUpdate = [this](int row) { return beforeRowUpdate(row); };
    connect(m_grid, &ui::DataGrid::buttonClicked, this, [this](int row, int column) {
        if (column == SH::CodMa)
            pickMaterial(row);
    });
    // The same filter serves the grid and the boxes; eventFilter tells them apart by the watched
    // object.
    m_grid->installEventFilter(this);
    m_message = ui::placeTwips(new QLabel(this), QStringLiteral("Lbl_Mesaj"), 120, 6180, 10350, 255);
    m_message->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; }")
                                 .arg(ui::vbColor(0x00FF0000).name(), ui::vbColor(0x00FFFFC0).name()));

    // Runs after the controls are placed. The grid grows downwards, so the message line beneath it
    // has to move by the same extra height, and the window grows to hold both.
    const AppState& state = session();
    const ui::LayoutExtra extra{state.LayoutExtraWidth, state.LayoutExtraHeight};
    extra.grow(m_grid, Qt::Horizontal | Qt::Vertical);
    extra.shift({m_message}, Qt::Vertical);
    extra.grow(m_message, Qt::Horizontal);
    extra.grow(this, Qt::Horizontal | Qt::Vertical);
}

// Opens the records, starts a row for a new sheet, then fills the window. False leaves the header
// unbound, either because the read failed or because an existing sheet was asked for and no header
// row came back.
bool Frm_Fisa_PF::apply(const Request& request)
{
    m_mode = request.mode;
    if (!openSheet(m_mode == EditorMode::Add ? QString() : request.productCode))
        return false;
    if (m_mode == EditorMode::Add) {
        // The row is added after openSheet, which replaces the record sets. m_stored stays false,
        // and that is what marks the sheet as new from here on.
        ui::guarded([&] { m_records.addNewSheet(QDate::currentDate()); });
    } else if (!m_stored) {
        ui::MessageBox::show(QStringLiteral("Nu exista fisa tehnologica pentru produsul ") + request.productCode,
                             ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Error);
        return false;
    }
    // The header goes first, because the grid layout reads the waste check box to name and colour
    // the quantity column.
    bindHeader();
    layOutGrid();
    return true;
}

// Replaces the header and the lines by those of the given product. After a failure the model has
// no record set and m_stored is false; the error has already been shown.
bool Frm_Fisa_PF::openSheet(const QString& productCode)
{
    // The model must let go first, since the next line frees the record set it shows.
    m_model->setRecordSet(nullptr);
    m_records = {};
    m_stored = false;
    try {
        m_records = SH::open(firmDatabase(), productCode);
    } catch (const std::exception& e) {
        ui::showError(e);
        return false;
    }
    // Counted before a caller can add a new row, so it is true only for a header that came from
    // the read.
    m_stored = m_records.header->rowCount() > 0;
    m_model->setRecordSet(m_records.lines.get());
    return true;
}

// The product list: for a new sheet the products without one, else the product being edited,
// locked.
void Frm_Fisa_PF::bindHeader()
{
    const db::Database firm = firmDatabase();
    const bool newSheet = !m_stored;
    ui::guarded([&] {
        if (newSheet)
            m_product->setRows(SH::productsWithoutSheet(firm));
        else
            m_product->setRows(SH::sheetProduct(firm, m_records.header->value(SH::CodPf).toString()));
    });
    m_product->setColumns({QStringLiteral("Cod")}, {2000});
    // Only a new sheet can choose, since saveHeader writes the product code only while the sheet
    // is not stored.
    m_product->setEnabled(newSheet); // an existing sheet keeps its product
    showHeader();
}

void Frm_Fisa_PF::showHeader()
{
    const db::RecordSet& header = *m_records.header;
    // Without a current row each field reads as an empty value, which clears the boxes instead of
    // leaving the previous sheet's texts in them.
    const bool onRow = header.position() >= 0 && header.position() < header.rowCount();
    auto value = [&](int field) { return onRow ? header.value(field) : QVariant(); };
    const QLocale locale;
    m_product->setValue(value(SH::CodPf));
    const QDate date = value(SH::DataIntocmirii).toDate();
    m_date->setText(date.isValid() ? DisplayFormat::shortDate(date, locale) : QString());
    // The number is written for the default locale, the same one saveHeader parses with, so an
    // untouched box reads back as it was shown.
    m_units->setText(ui::GridValueParser::editText(value(SH::NrUnitatiPeFisa), ui::GridValueKind::Number, locale));
    m_version->setText(value(SH::Versiunea).toString());
    m_costs->setText(ui::GridValueParser::editText(value(SH::CheltuieliEstimate), ui::GridValueKind::Number, locale));
    m_currency->setText(value(SH::Moneda).toString());
    // A blank or zero flag clears the box and any other number ticks it.
    const auto gross = sheetNumber(value(SH::ConsumBrut));
    m_gross->setChecked(gross && !gross->isZero());
    // Called directly because the toggled signal comes only when the state changes; a sheet with
    // the same setting as the last one would not send it.
    showWasteCaption();
}

// Prefers the value chosen from the list and falls back on the text in the box when the list gives
// none.
QString Frm_Fisa_PF::productShown() const
{
    const QVariant value = m_product->value();
    return value.isNull() ? m_product->currentText() : value.toString();
}

// Writes the boxes into the header and stores it. The number of units must be above 0.
bool Frm_Fisa_PF::saveHeader(bool report)
{
    db::RecordSet& header = *m_records.header;
    if (header.position() < 0 || header.position() >= header.rowCount())
        return false;
    // A cell still being edited is committed before anything else, since the end of this method
    // lays out the grid again and may replace its lines. If the grid refuses, the header is not
    // written.
    if (!m_grid->commitEdits())
        return false;
    // Returns false every time, so a check can show its text and leave in one statement. With
    // report off only the text is dropped, not the refusal.
    const auto refuse = [&](const QString& text) {
        if (report)
            refuseSheetValue(text);
        return false;
    };
    const QLocale locale;
    // An empty box succeeds with a null value, while text that does not parse leaves out without a
    // value and is refused. So "abc" stops the save, but an empty cost box stores null.
    const auto number = [&](QLineEdit* box, const QString& caption, std::optional<QVariant>& out) {
        if (box->text().trimmed().isEmpty()) {
            out = QVariant();
            return true;
        }
        out = ui::GridValueParser::parse(box->text(), ui::GridValueKind::Number, locale);
        return out.has_value() || refuse(caption + QStringLiteral(" : nu este un numar"));
    };
    std::optional<QVariant> units, costs, date;
    // The || stops at the first bad box, so the user gets one message at a time. Past this point
    // both optionals hold a value and can be dereferenced.
    if (!number(m_units, QStringLiteral("Numar unitati pe fisa"), units)
        || !number(m_costs, QStringLiteral("Cheltuieli estimate"), costs))
        return false;
    // An empty box reaches the rule as no value, a typed 0 as the number zero.
    if (!deliveries::techSheetUnitsAccepted(sheetNumber(*units)))
        return refuse(QStringLiteral("Numar unitati pe fisa trebuie sa fie mai mare decat 0"));
    // An empty date is allowed and stored as null; a typed one must parse to a real calendar date.
    if (!m_date->text().trimmed().isEmpty()) {
        date = ui::GridValueParser::parse(m_date->text(), ui::GridValueKind::Date, locale);
        if (!date || !date->toDate().isValid())
            return refuse(QStringLiteral("Data Intocmirii : data nu este valida"));
    } else {
        date = QVariant();
    }
    // Read once, before the boxes are filled again, so the code stored and the code reopened below
    // are the same.
    const QString product = productShown();
    try {
        // The product code is written only on the first save, an empty box as null. Later saves
        // leave it alone.
        if (!m_stored)
            header.setValue(SH::CodPf, product.isEmpty() ? QVariant() : QVariant(product));
        header.setValue(SH::DataIntocmirii, *date);
        header.setValue(SH::NrUnitatiPeFisa, *units);
        header.setValue(SH::Versiunea, m_version->text());
        header.setValue(SH::CheltuieliEstimate, *costs);
        header.setValue(SH::Moneda, m_currency->text());
        header.setValue(SH::ConsumBrut, m_gross->isChecked() ? 1 : 0);
        header.update();
    } catch (const std::exception& e) {
        if (report)
            ui::showError(e);
        return false;
    }
    if (!m_stored) {
        // The new sheet is now stored: it keeps its product and its lines follow it.
        if (!openSheet(product))
            return false;
        // m_stored is now set from the reopened header, so this fills the list with the sheet's
        // own product and locks the box.
        bindHeader();
    }
    layOutGrid();
    return true;
}

// Reads the sheet again and drops header changes that were not stored. The product is taken from
// the box first, because bindHeader overwrites it.
void Frm_Fisa_PF::refresh()
{
    const QString product = productShown();
    ui::silently([&] {
        if (!openSheet(product))
            return;
        // The mode is still Add after the first save, so m_stored decides here. Without that test
        // a stored new sheet would get a second header row.
        if (!m_stored && m_mode == EditorMode::Add)
            m_records.addNewSheet(QDate::currentDate());
        bindHeader();
        layOutGrid();
    });
}

void Frm_Fisa_PF::layOutGrid()
{
    ui::DataGrid& grid = *m_grid;
    grid.setAllowUpdate(true);
    grid.setAllowAddNew(true);
    grid.setAllowDelete(true);
    grid.setHeadingsBold(true);
    // The columns are set by index, so nothing is done until the bound record set has all of them.
    if (grid.fieldCount() < SH::LineCount)
        return;
    const struct {
        int column;
        const char* caption;
        int width;
        Qt::Alignment alignment;
        bool number;
    } columns[] = {
        {SH::CodMa, "Cod materie prima", 1900, Qt::AlignLeft, false},
        {SH::DenumireMa, "Denumire", 2600, Qt::AlignLeft, false},
        {SH::CantitateInclusa, "Cantitate neta", 1900, Qt::AlignRight, true},
        {SH::UmMa, "UM", 800, Qt::AlignLeft, false},
        {SH::Rata, "Rata", 1500, Qt::AlignRight, true},
        {SH::ConsumUnitar, "Consum Unitar", 1500, Qt::AlignHCenter, false},
    };
    // The line's product code stays in the record set but is hidden and locked, so the user cannot
    // move a line to another sheet.
    ui::GridColumn hidden;
    hidden.widthTwips = 0;
    hidden.hidden = true;
    hidden.locked = true;
    grid.setColumn(SH::LineCodPf, hidden);
    for (const auto& c : columns) {
        ui::GridColumn column;
        column.caption = QString::fromLatin1(c.caption);
        column.widthTwips = c.width;
        column.alignment = c.alignment;
        column.foreColor = kSheetLineText;
        if (c.number)
            column.format = QString::fromLatin1(kSheetNumberFormat);
        // The unit cannot be typed; its column is handed to the material lookup. The name is
        // handed over too but stays editable.
        column.locked = c.column == SH::UmMa;
        column.checkBox = c.column == SH::ConsumUnitar;
        if (c.column == SH::CodMa)
            column.button = ui::GridButton::Edge;
        grid.setColumn(c.column, column);
    }
    // Must come last: the loop has just given the quantity column its plain caption and no back
    // colour, also when the waste box is ticked.
    showWasteCaption();
}

// The quantity column says how its quantities are meant: net, or with the waste included.
void Frm_Fisa_PF::showWasteCaption()
{
    if (m_grid->fieldCount() < SH::LineCount)
        return;
    // Starts from the column as it is and changes only caption and colour, so width, alignment and
    // number format survive.
    ui::GridColumn column = m_grid->column(SH::CantitateInclusa);
    const bool gross = m_gross->isChecked();
    column.caption = gross ? QStringLiteral("Cantitate + Deseuri") : QStringLiteral("Cantitate neta");
    column.backColor = gross ? kSheetGrossColour : kSheetNetColour;
    m_grid->setColumn(SH::CantitateInclusa, column);
}

bool Frm_Fisa_PF::beforeCellUpdate(ui::GridCellChange& change)
{
    // Only the material code is looked up. A blank one passes here and is refused by
    // beforeRowUpdate, so the user can clear a cell while still editing the line.
    if (change.column != SH::CodMa || sheetValueMissing(change.newValue))
        return true;
    const db::Dialect& dialect = firmDatabase().dialect();
    const QString typed = change.newValue.toString();
    QString result;
    // Two lookups for the same text, differing only in one flag, are handed over with the columns
    // for code, name and unit. The text in result goes to the message line whether or not the code
    // was found.
    const bool found = lookup::CheckTypedCode(
        *m_grid, change, deliveries::materialLookup(dialect, typed, true, SH::CodMa, SH::DenumireMa, SH::UmMa),
        deliveries::materialLookup(dialect, typed, false, SH::CodMa, SH::DenumireMa, SH::UmMa), result);
    m_message->setText(result);
    return found;
}

// Puts the current code through the same check as a typed one, then writes the cell only when the
// check left a different code, so an unchanged line is not touched.
void Frm_Fisa_PF::pickMaterial(int row)
{
    ui::GridCellChange change{row, SH::CodMa, m_grid->cellValue(row, SH::CodMa), m_grid->cellValue(row, SH::CodMa)};
    if (beforeCellUpdate(change) && change.newValue != m_grid->cellValue(row, SH::CodMa))
        m_grid->setCellValue(row, SH::CodMa, change.newValue);
}

// A line takes rate 100 and no whole units when left blank; the material, its name, quantity
// and unit are required; the quantity is never negative and the rate lies above 0 and at most 100.
bool Frm_Fisa_PF::beforeRowUpdate(int row)
{
    // The defaults come before the checks, so a blank rate becomes 100 and passes the range test
    // further down.
    if (sheetValueMissing(m_grid->cellValue(row, SH::Rata)))
        m_grid->setCellValue(row, SH::Rata, 100);
    if (sheetValueMissing(m_grid->cellValue(row, SH::ConsumUnitar)))
        m_grid->setCellValue(row, SH::ConsumUnitar, 0);
    // Relies on these column numbers being consecutive: a column inserted between the code and the
    // unit would become required as well. The first blank one is reported and ends the check.
    for (int column = SH::CodMa; column <= SH::UmMa; ++column)
        if (ui::CheckRequired(m_grid->cellValue(row, column), m_grid->caption(column), ui::ShowRequiredMessage))
            return false;
    // The message takes the column's current caption, so with the waste box ticked -2 is refused
    // under "Cantitate + Deseuri".
    if (!deliveries::techSheetQuantityAccepted(sheetNumber(m_grid->cellValue(row, SH::CantitateInclusa)))) {
        refuseSheetValue(m_grid->caption(SH::CantitateInclusa) + QStringLiteral(" nu poate fi negativa"));
        return false;
    }
    // Both ends matter: 0 is refused and 100 is accepted.
    if (!deliveries::techSheetRateAccepted(sheetNumber(m_grid->cellValue(row, SH::Rata)))) {
        refuseSheetValue(QStringLiteral("Rata trebuie sa fie mai mare decat 0 si cel mult 100"));
        return false;
    }
    return true;
}

// Entering the lines of a new sheet stores its header first (quietly: a sheet without a product
// simply stays unsaved). Esc outside an editor also drops the header's unsaved changes. The
// header's boxes select their text when they get the focus.
bool Frm_Fisa_PF::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid) {
        // Tried again at each focus while the sheet is new and has no lines. A successful save
        // replaces the record sets and the model's content within this event.
        if (event->type() == QEvent::FocusIn && !m_stored && m_records.lines && m_records.lines->rowCount() == 0)
            saveHeader(false);
        // While a cell editor is open or the line has changes, Esc belongs to the grid. Only the
        // next press, with nothing pending there, reaches the header.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
            && !m_grid->cellEditor() && !m_grid->isRowChanged() && m_records.header) {
            ui::silently([&] {
                // Only a stored header is cancelled. The added row of a new sheet is kept, and the
                // boxes are filled from it again.
                if (m_records.header->isEditing() && m_stored)
                    m_records.header->cancelUpdate();
                showHeader();
            });
        }
    } else if (event->type() == QEvent::FocusIn) {
        if (auto* widget = qobject_cast<QWidget*>(watched))
            ui::SelectAllText(widget);
    }
    // The event is passed on in each case, so the grid and the boxes still handle focus and keys
    // themselves.
    return QWidget::eventFilter(watched, event);
}

void Frm_Fisa_PF::exportLines()
{
    // Hands over the record set and not the grid, so the columns hidden on screen are part of what
    // is exported.
    if (const db::RecordSet* lines = m_records.lines.get())
        ui::silently([&] { ui::ExportToExcel(*lines, this); });
}

// The lines as the grid shows them under the product and its version.
void Frm_Fisa_PF::print()
{
    // Taken from the boxes, so a version typed but not yet stored is printed too. Product A1
    // without a version gives "Cod Produs Finit: A1 Versiunea: XXX".
    const QString product = m_product->currentText();
    const QString version = m_version->text();
    const QString page = QStringLiteral("Cod Produs Finit: ") + (product.isEmpty() ? QStringLiteral("xxx") : product)
        + QStringLiteral(" Versiunea: ") + (version.isEmpty() ? QStringLiteral("XXX") : version);
    ui::PrintGridOptions options = GridSettings::printOptions(session(), windowTitle(), page);
    options.topMarginTwips = 400;
    options.bottomMarginTwips = 100;
    options.zoomPercent = 68;
    options.footerTabs = 7;
    ui::silently([&] { ui::PrintGridPreview(*m_grid, options, this); });
}

} // namespace tarvix
