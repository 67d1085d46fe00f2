/*
 * Edits one import model, held as a header row and a set of column rows. The header's controls sit
 * in a map keyed by header field, so showing and saving are loops over that map, while the layout
 * methods only move or hide controls. openModel loads the records, showHeader copies the header
 * into the boxes, and saveHeader carries the boxes back. The event filter drives the rest: leaving
 * the kind or structure box lays the header out again, and entering the grid stores the header and
 * lists the destination's tables. apply has to run first, because it opens the records.
 */
#include "Frm_Structura_Fisiere.h"

#include "Frm_Help.h"

#include "takeover/logic/ImportModelStore.h"

#include "core/CodePage.h"
#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/ComboItemFile.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/GridDropDown.h"
#include "widgets/Guarded.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/RecordSetModel.h"
#include "widgets/ResultSetModel.h"
#include "widgets/ShowError.h"
#include "widgets/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <utility>

namespace tarvix {

namespace {

using MR = takeover::ImportModelRecords;

// The header's two columns, rows counted from 1.
const ui::TwipsForm kModelForm{{{120, 1980, 2160, 0}, {4560, 1980, 6600, 0}}, 240 - 360, 360, 315, 45, 255};

// Top of a header row in twips, for fields that move to another row after the form is built: row 1
// gives 240, row 3 gives 960, row 7 gives 2400. The start and the step of 360 repeat those in
// kModelForm and have to change together with them.
constexpr int modelRowTop(int row)
{
    return 240 + 360 * (row - 1);
}

// CheckRequired answers true for a missing value. With NoRequiredMessage it is used here as a
// plain test, so callers can ask about a value without a message taking the focus.
bool modelValueMissing(const QVariant& value)
{
    return ui::CheckRequired(value, QString(), ui::NoRequiredMessage);
}

// An empty box becomes a null of string type, not an empty string, so a cleared field is handed to
// the header as having no value.
QVariant modelText(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

} // namespace

Frm_Structura_Fisiere::Frm_Structura_Fisiere(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Set before buildControls, which passes objectName() to fillComboFromItemFile to find the
    // lists of the combo boxes.
    setObjectName(QStringLiteral("Frm_Structura_Fisiere"));
    setWindowTitle(QStringLiteral("Setare preluare fisiere"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    setWindowState(windowState() | Qt::WindowMaximized);
}

Frm_Structura_Fisiere::~Frm_Structura_Fisiere()
{
    // The column rows are a member and are destroyed before the QWidget base deletes its child
    // m_model. Detaching the rows first keeps the model from holding a pointer to a record set
    // that is already gone.
    m_model->setRecordSet(nullptr);
}

// Makes one control for each entry of the table below, places them together and registers them in
// m_boxes and m_labels. A new header field needs only a new entry here to be shown and saved; it
// needs more code only if its visibility depends on the kind of file.
void Frm_Structura_Fisiere::buildControls()
{
    resize(ui::twips(14000), ui::twips(8300));
    enum Kind { Text, Combo, Check };
    const struct {
        int field;
        const char* name;
        Kind kind;
        const char* label;
        int labelIndex;
        bool right;
        int row;
        int width;
    } boxes[] = {
        {MR::NumeStructura, "NumeSalvare", Text, "Nume salvare:", 8, false, 1, 2200},
        {MR::Destinatia, "ModPreluare", Combo, "Mod Preluare", 13, false, 2, 2200},
        {MR::TipFisier, "TipFisier", Combo, "Tip Fisier :", 0, false, 3, 2200},
        {MR::ExtensieFisier, "ExtensieFisier", Combo, "Extensie Fisier:", 1, false, 4, 2200},
        {MR::SimbolPreferinte, "SimbolPref", Text, "Simbol Preferinte:", 5, false, 5, 2200},
        {MR::FormatNr, "FormatNr", Combo, "Format Numere:", 6, false, 6, 2200},
        {MR::LocatieImplicita, "DefaultLocation", Text, "Locatie implicita:", 11, false, 7, 2200},
        {MR::SortOrder, "SortOrder", Text, "Ordine Sortare", 14, false, 8, 4995},
        {MR::DataBaseFormat, "DataBaseFormat", Combo, "Format Baza de Date:", 2, true, 1, 1900},
        {MR::DataBaseName, "DataBaseName", Text, "Nume Baza de Date:", 9, true, 2, 1900},
        {MR::TableName, "TableName", Text, "Nume tabel sau SQL:", 10, true, 3, 4995},
        {MR::Structura, "Structura", Combo, "Structura:  *)", 3, true, 4, 1900},
        {MR::Delimitator, "Delimitator", Combo, "Delimitator:", 4, true, 5, 1900},
        {MR::ColumnHeader, "ExistaCapTabel", Check, "Exista cap de tabel:", 7, true, 6, 1900},
        {MR::WorkSheetName, "WorkSheetName", Text, "Work sheet name:", 12, true, 7, 1900},
    };
    const CodePage codePage = session().exchangeCodePage();
    QList<ui::FormField> fields;
    for (const auto& b : boxes) {
        QWidget* box = nullptr;
        if (b.kind == Text) {
            box = new QLineEdit(this);
        } else if (b.kind == Check) {
            box = new QCheckBox(this);
        } else {
            auto* combo = new QComboBox(this);
            // The user may type a value the list lacks. NoInsert keeps such a text in the edit
            // line without adding it to the list.
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            ui::fillComboFromItemFile(*combo, objectName(), QString::fromLatin1(b.name), codePage);
            box = combo;
        }
        fields << ui::FormField{box, b.name, b.label, QStringLiteral("Label1_%1").arg(b.labelIndex),
                                 b.right, b.row, b.width};
        // showHeader and saveHeader use this key as the header's field index, so each box is tied
        // to its field here and nowhere else.
        m_boxes.insert(b.field, box);
    }
    // placeFields returns the labels in the order of the fields, which lets the loop pair them by
    // index.
    const QList<QLabel*> labels = ui::placeFields(kModelForm, fields);
    for (qsizetype i = 0; i < fields.size(); ++i)
        m_labels.insert(fields.at(i).control, labels.at(i));
    // These casts are unchecked and rely on the kind given in the table above. Turning one of
    // these entries from Text into Combo, for example, means changing its member and cast as well.
    m_name = static_cast<QLineEdit*>(m_boxes.value(MR::NumeStructura));
    m_destination = static_cast<QComboBox*>(m_boxes.value(MR::Destinatia));
    m_kind = static_cast<QComboBox*>(m_boxes.value(MR::TipFisier));
    m_structure = static_cast<QComboBox*>(m_boxes.value(MR::Structura));
    m_sortOrder = static_cast<QLineEdit*>(m_boxes.value(MR::SortOrder));
    m_columnHeader = static_cast<QCheckBox*>(m_boxes.value(MR::ColumnHeader));
    m_schemaIni = ui::placeTwips(new QPlainTextEdit(this), QStringLiteral("SchemaIni"), 8640, 120, 3135, 3375);
    m_schemaIni->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The memo is placed apart from the table and gets no entry in m_labels. It joins m_boxes so
    // that it is shown and saved with the others, and showField and placeField allow for a missing
    // label.
    m_boxes.insert(MR::SchemaIniName, m_schemaIni);
    // Before a kind is chosen only the three combo boxes of the right column show there, each
    // with its label.
    for (int field : {MR::DataBaseName, MR::TableName, MR::WorkSheetName, MR::SortOrder, MR::ColumnHeader,
                      MR::SchemaIniName})
        showField(m_boxes.value(field), false);
    // Leaving the kind or the structure lays the header out again.
    m_kind->installEventFilter(this);
    // Both filters are installed after the combo boxes are filled and the first fields hidden, so
    // only later focus changes reach the layout code.
    m_structure->installEventFilter(this);

    auto* update = ui::placeTwips(new ui::CommandButton(QStringLiteral("Retine Modificari"), this),
                                  QStringLiteral("CmdUpdate"), 120, 3120, 1815, 375);
    connect(update, &ui::CommandButton::clicked, this, [this] { saveHeader(); });

    buildGrid();
}

// The grid of the model's columns, its lists of tables and of their fields.
void Frm_Structura_Fisiere::buildGrid()
{
    // The grid edits the column rows through m_model. m_tableList and m_fieldList feed the two
    // drop-downs and are refilled as the destination or the current row changes, while the
    // drop-down objects stay the same.
    m_grid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("ListaTabel"), 120, 3600, 13695, 4455);
    m_model = new ui::RecordSetModel(this);
    ui::BindGridToRecordSet(*m_grid, *m_model, [] { return commonDatabase(); });
    m_grid->setDeleteQuestion(QStringLiteral("Stergeti inregistrarea ?"));
    m_tableList = new ui::ResultSetModel(this);
    m_fieldList = new ui::ResultSetModel(this);
    m_tables = std::make_shared<ui::GridDropDown>(m_tableList, 0);
    m_tables->captions = {QStringLiteral("Tabelul")};
    m_tables->widthsTwips = {1100};
    // The hidden columns are still needed: cellStored reads column 2 of this list for the header
    // flag, and columns 1 and 8 of the field list for the type letter and the size.
    m_tables->hiddenColumns = {1, 2};
    m_tables->listWidthTwips = 2500;
    m_fields = std::make_shared<ui::GridDropDown>(m_fieldList, 0);
    m_fields->captions = {QStringLiteral("Coloana")};
    m_fields->widthsTwips = {1100};
    m_fields->hiddenColumns = {1, 2, 3, 4, 5, 6, 7, 8};
    m_fields->listWidthTwips = 2500;
    ui::GridEvents& events = m_grid->events();
    events.beforeRowUpdate = [this](int row) { return beforeRowUpdate(row); };
    // One field list serves all rows, so it has to be loaded for the row at hand before its cell
    // is edited. The handler returns true in every case and so never refuses the edit.
    events.beforeCellEdit = [this](int row, int column) {
        if (column == MR::DestColumnName)
            loadFieldList(row);
        return true;
    };
    connect(m_grid, &ui::DataGrid::cellUpdated, this, &Frm_Structura_Fisiere::cellStored);
    connect(m_grid, &ui::DataGrid::currentCellChanged, this, [this](int row, int column) {
        if (column == MR::DestColumnName)
            loadFieldList(row);
    });
    m_grid->installEventFilter(this);
}

// Adding opens the records under an empty name and appends a new header row; m_stored stays false,
// so the first save opens the model again under its name. The grid is hidden until a layout or a
// save sets it up. For any other mode a model without a stored header row is reported and refused.
bool Frm_Structura_Fisiere::apply(const Request& request)
{
    m_mode = request.mode;
    if (!openModel(m_mode == EditorMode::Add ? QString() : request.model))
        return false;
    if (m_mode == EditorMode::Add) {
        ui::guarded([&] { m_records.addNewModel(); });
        showHeader();
        m_grid->hide();
        m_schemaIni->clear();
        return true;
    }
    if (!m_stored) {
        ui::MessageBox::show(QStringLiteral("Nu exista modelul de preluare ") + request.model,
                             ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Error);
        return false;
    }
    showHeader();
    layOutKind();
    if (kind() == QLatin1String("TEXT"))
        layOutStructure(false);
    setUpGrid(kind(), structure());
    return true;
}

// Opens the model of that name (none for an empty name) and its column rows.
bool Frm_Structura_Fisiere::openModel(const QString& name)
{
    // The grid's model lets go of the column rows before m_records is replaced, since the
    // assignment destroys the set it points to. If opening then fails, the grid has no rows,
    // m_records is empty and m_stored is false.
    m_model->setRecordSet(nullptr);
    m_records = {};
    m_stored = false;
    try {
        m_records = MR::open(firmDatabase(), takeover::ModelSelection::named(name));
    } catch (const std::exception& e) {
        ui::showError(e);
        return false;
    }
    m_stored = m_records.header->rowCount() > 0;
    // The name is taken from the stored row, not from the argument, because saveHeader compares
    // the name box with it to detect a rename.
    m_storedName = m_stored ? m_records.header->value(MR::NumeStructura).toString() : QString();
    m_model->setRecordSet(m_records.columns.get());
    return true;
}

// Fills every box, hidden ones included, from the header's current row. Without a current row the
// value is an invalid QVariant, which empties the texts and unticks the check box. Changes not yet
// saved are overwritten, which is what Esc in the grid relies on.
void Frm_Structura_Fisiere::showHeader()
{
    const db::RecordSet& header = *m_records.header;
    const bool onRow = header.position() >= 0 && header.position() < header.rowCount();
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        const QVariant value = onRow ? header.value(it.key()) : QVariant();
        if (auto* line = qobject_cast<QLineEdit*>(it.value()))
            line->setText(value.toString());
        else if (auto* combo = qobject_cast<QComboBox*>(it.value()))
            combo->setCurrentText(value.toString());
        else if (auto* check = qobject_cast<QCheckBox*>(it.value()))
            check->setChecked(!modelValueMissing(value) && value.toInt() != 0);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(it.value()))
            memo->setPlainText(value.toString());
    }
}

// The typed kind wins. An empty box falls back to the header's value only for a stored model, so a
// model stored as TEXT keeps its text layout while its kind box is empty; for a new model the
// empty text is returned.
QString Frm_Structura_Fisiere::kind() const
{
    const QString typed = m_kind->currentText();
    if (!modelValueMissing(typed) || !m_stored)
        return typed;
    return m_records.header->value(MR::TipFisier).toString();
}

QString Frm_Structura_Fisiere::structure() const
{
    const QString typed = m_structure->currentText();
    if (!modelValueMissing(typed) || !m_stored)
        return typed;
    return m_records.header->value(MR::Structura).toString();
}

void Frm_Structura_Fisiere::placeField(QWidget* field, bool right, int top)
{
    // The bool serves as the column index: false is 0, the left column, and true is 1, the right
    // one.
    const ui::TwipsForm::Column& column = kModelForm.columns.at(right);
    field->move(ui::twips(column.controlLeft), ui::twips(top));
    if (QLabel* label = m_labels.value(field))
        label->move(ui::twips(column.labelLeft), ui::twips(top + kModelForm.labelDrop));
}

void Frm_Structura_Fisiere::showField(QWidget* field, bool shown)
{
    field->setVisible(shown);
    if (QLabel* label = m_labels.value(field))
        label->setVisible(shown);
}

// The header shows the fields the kind of file uses: a database its format, name and table or
// query; a workbook its sheet; a text its structure, header line and Schema.ini section. The
// sort clause goes under the last of them.
void Frm_Structura_Fisiere::layOutKind()
{
    const QString fileKind = kind();
    const bool database = fileKind == QLatin1String("DATABASE");
    const bool excel = fileKind == QLatin1String("EXCEL");
    const bool text = fileKind == QLatin1String("TEXT");
    // An empty or unlisted kind leaves the header as it was laid out before.
    if (!database && !excel && !text)
        return;
    const struct {
        int field;
        bool shown;
        int row;
    } fields[] = {
        {MR::DataBaseFormat, database, 1}, {MR::DataBaseName, database, 2}, {MR::TableName, database, 3},
        {MR::WorkSheetName, excel, 1},     {MR::Structura, text, 1},        {MR::ColumnHeader, text, 2},
    };
    // Fields of different kinds share rows: row 1 holds the database format, the sheet name or the
    // text structure. They never overlap, because the fields of the other kinds are hidden in the
    // same pass. Hiding keeps a box's content, and saveHeader still stores it.
    for (const auto& f : fields) {
        QWidget* box = m_boxes.value(f.field);
        showField(box, f.shown);
        if (f.shown)
            placeField(box, true, modelRowTop(f.row));
    }
    showField(m_schemaIni, text);
    // Only hidden here. For a text, layOutStructure decides whether the delimiter shows, since
    // that depends on the structure.
    if (!text)
        showField(m_boxes.value(MR::Delimitator), false);
    showField(m_sortOrder, true);
    // The sort clause goes to 960 + 400 = 1360 twips under a database's three rows and to 240 +
    // 400 = 640 under a workbook's single row. For a text layOutStructure places it.
    if (database)
        placeField(m_sortOrder, true, modelRowTop(3) + 400);
    else if (excel)
        placeField(m_sortOrder, true, modelRowTop(1) + 400);
    if (database || excel) {
        setUpGrid(fileKind, structure());
        return;
    }
    // For a new text model the grid disappears until layOutStructure has a structure and shows it
    // again through setUpGrid.
    if (m_mode == EditorMode::Add)
        m_grid->hide();
    layOutStructure(true);
}

// A text's structure decides the delimiter box; both the structure and the kind are required
// (each missing one says so). False when one is missing.
bool Frm_Structura_Fisiere::layOutStructure(bool checkRequired)
{
    const QString fileStructure = structure();
    const QString fileKind = kind();
    const int message = checkRequired ? ui::ShowRequiredMessage : ui::NoRequiredMessage;
    const bool noStructure = ui::CheckRequired(fileStructure, QStringLiteral("Structura"), message);
    const bool noKind = ui::CheckRequired(fileKind, QStringLiteral("Tip Fisier"), message);
    // Exactly one of the two is missing, so the layout stays as it is. With both missing the code
    // goes on: the grid is not set up, the delimiter is hidden, the sort clause is placed, and the
    // result is still false.
    if (noStructure != noKind)
        return false;
    if (!noStructure)
        setUpGrid(fileKind, fileStructure);
    QWidget* delimiter = m_boxes.value(MR::Delimitator);
    // The delimiter takes row 3 of the right column, at 960 twips, under the structure and the
    // header line that layOutKind puts in rows 1 and 2.
    if (fileStructure.toUpper() == QLatin1String("DELIMITATA")) {
        showField(delimiter, true);
        placeField(delimiter, true, modelRowTop(3));
    } else {
        showField(delimiter, false);
    }
    showField(m_sortOrder, true);
    // For a text the sort clause goes to the left column at 2400 + 300 = 2700 twips, below the
    // seven rows there.
    placeField(m_sortOrder, false, modelRowTop(7) + 300);
    return !noStructure;
}

void Frm_Structura_Fisiere::setUpGrid(const QString& fileKind, const QString& fileStructure)
{
    ui::DataGrid& grid = *m_grid;
    grid.setAllowUpdate(true);
    grid.setAllowAddNew(true);
    grid.setAllowDelete(true);
    grid.setHeadingsBold(true);
    grid.setHeadingLines(2);
    // Without a bound record set the grid lacks the model's columns, and setColumn would address
    // fields that do not exist. The return comes before show(), so a hidden grid stays hidden.
    if (grid.fieldCount() < MR::ColumnCount)
        return;
    const struct {
        int column;
        const char* caption;
        int width;
        bool checkBox;
        bool locked;
    } columns[] = {
        {MR::NumarColoana, "Numar Coloana", 1000, false, false},
        {MR::CaracterInceput, "Caracter Inceput", 900, false, false},
        {MR::CaracterSfirsit, "Caracter Sfirsit", 900, false, false},
        {MR::Antet, "Antet", 1000, true, false},
        {MR::TabelDestinatie, "Tabelul Destinatie", 1800, false, false},
        {MR::DestColumnName, "Ce reprezinta", 2500, false, false},
        {MR::Format, "Format", 1200, false, true},
        {MR::ValoareImplicita, "Valoare Implicita", 1200, false, false},
        {MR::MarimeMaxima, "Numar maxim caractere", 1200, false, true},
        {MR::Grup, "GROUP", 1000, true, false},
        {MR::Formula, "FORMULA", 1500, false, false},
    };
    for (const auto& c : columns) {
        ui::GridColumn column;
        column.caption = QString::fromLatin1(c.caption);
        column.widthTwips = c.width;
        column.checkBox = c.checkBox;
        column.locked = c.locked;
        // setColumn gets a whole new description, so the present hidden state is carried over. The
        // two character positions thus keep their state when the kind is none of the three tested
        // below.
        column.hidden = grid.column(c.column).hidden;
        if (c.checkBox || c.column == MR::Formula)
            column.alignment = Qt::AlignHCenter;
        if (c.column == MR::TabelDestinatie)
            column.dropDown = m_tables;
        if (c.column == MR::DestColumnName)
            column.dropDown = m_fields;
        grid.setColumn(c.column, column);
    }
    ui::GridColumn hidden;
    hidden.widthTwips = 0;
    hidden.hidden = true;
    hidden.locked = true;
    // The model name and the row id belong to the record, not to the user's input, so they are
    // hidden and locked.
    grid.setColumn(MR::ColNumeStructura, hidden);
    grid.setColumn(MR::ColumnId, hidden);
    // The character positions are a fixed-width text's only.
    const QString kindUpper = fileKind;
    if (kindUpper == QLatin1String("TEXT") || kindUpper == QLatin1String("EXCEL")
        || kindUpper == QLatin1String("DATABASE")) {
        // TEXT with FIXA shows the start and end positions. TEXT with another structure, EXCEL and
        // DATABASE hide them, whatever the structure box holds.
        const bool fixed = kindUpper == QLatin1String("TEXT") && fileStructure == QLatin1String("FIXA");
        grid.setFieldHidden(MR::CaracterInceput, !fixed);
        grid.setFieldHidden(MR::CaracterSfirsit, !fixed);
    }
    grid.show();
}

// Writes the boxes into the header and stores it; a new model, or one whose name changed, is
// opened again under its name so that its columns follow it.
bool Frm_Structura_Fisiere::saveHeader(bool report)
{
    db::RecordSet& header = *m_records.header;
    // There is no header row to write into, so nothing is stored and no message is shown.
    if (header.position() < 0 || header.position() >= header.rowCount())
        return false;
    const QString name = m_name->text();
    try {
        for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
            QVariant value;
            if (auto* line = qobject_cast<QLineEdit*>(it.value()))
                value = modelText(line->text());
            else if (auto* combo = qobject_cast<QComboBox*>(it.value()))
                value = modelText(combo->currentText());
            else if (auto* check = qobject_cast<QCheckBox*>(it.value()))
                value = check->isChecked() ? 1 : 0;
            else if (auto* memo = qobject_cast<QPlainTextEdit*>(it.value()))
                value = modelText(memo->toPlainText());
            // Values are set field by field and sent together by update(). An exception from
            // either ends the save, and `report` decides only whether the user sees it.
            header.setValue(it.key(), value);
        }
        header.update();
    } catch (const std::exception& e) {
        if (report)
            ui::MessageBox::show(ui::numberedErrorText(e), QString(), ui::MessageBox::Icon::Error);
        return false;
    }
    // Renaming A to B stores the header first and then opens B, which replaces both record sets
    // and makes B the stored name. Any pointer to the old header or columns is invalid from then
    // on.
    if (!m_stored || name != m_storedName) {
        if (!openModel(name))
            return false;
        showHeader();
    }
    setUpGrid(m_kind->currentText(), m_structure->currentText());
    return true;
}

// Runs each time the grid gets the focus. It returns false only when the destination is missing; a
// failed header save is kept silent and does not change the result.
bool Frm_Structura_Fisiere::enterGrid()
{
    if (ui::CheckRequired(m_destination->currentText(), QStringLiteral("Mod preluare"), ui::ShowRequiredMessage))
        return false;
    // Saving here could open the model again under another name and replace the column rows
    // beneath the row being edited, so the save is skipped.
    if (m_grid->isRowChanged() || m_grid->cellEditor())
        return true; // the focus comes back to a row being edited (after a message)
    ui::silently([&] { saveHeader(false); });
    const QString destination = m_destination->currentText();
    // The tables are queried again only when the destination differs from the one listed.
    // m_tablesFor is set after the query, so a query that throws leaves it unchanged and the next
    // entry tries again.
    if (destination != m_tablesFor) {
        ui::silently([&] {
            m_tableList->setResultSet(takeover::ImportModelStore::destinationTables(commonDatabase(), destination));
            m_tablesFor = destination;
        });
    }
    return true;
}

// The fields of the row's destination table; none when it has no table.
void Frm_Structura_Fisiere::loadFieldList(int row)
{
    const QVariant table = m_grid->cellValue(row, MR::TabelDestinatie);
    // An empty table name gives the list for a row without a table. It also remains as the result
    // when the query for a named table throws, so fields of the previous row's table are not
    // offered.
    db::ResultSet fields = takeover::ImportModelStore::destinationFields(firmDatabase(), QString());
    if (!modelValueMissing(table))
        ui::silently([&] { fields = takeover::ImportModelStore::destinationFields(firmDatabase(), table.toString()); });
    m_fieldList->setResultSet(fields);
}

// A destination table chosen sets the header flag of the row; a field chosen its format and size.
void Frm_Structura_Fisiere::cellStored(int row, int column)
{
    const QString value = m_grid->cellValue(row, column).toString();
    if (column == MR::TabelDestinatie) {
        const int listRow = m_tables->findCode(value);
        if (listRow >= 0) {
            const QVariant flag = m_tableList->resultSet().value(listRow, 2);
            m_grid->setCellValue(row, MR::Antet, !modelValueMissing(flag) && flag.toInt() != 0 ? 1 : 0);
        }
    } else if (column == MR::DestColumnName) {
        const int listRow = m_fields->findCode(value);
        if (listRow >= 0) {
            const db::ResultSet& fields = m_fieldList->resultSet();
            m_grid->setCellValue(row, MR::MarimeMaxima, fields.value(listRow, 8));
            // The present format is passed along with the type letter, so formatOfTypeLetter can
            // take it into account.
            m_grid->setCellValue(row, MR::Format,
                                 takeover::ImportModelStore::formatOfTypeLetter(fields.value(listRow, 1).toString(),
                                                                                m_grid->cellValue(row, MR::Format)));
        }
    }
}

// A row never ticked stores 0 for its header and group flags.
bool Frm_Structura_Fisiere::beforeRowUpdate(int row)
{
    for (int column : {MR::Antet, MR::Grup})
        if (modelValueMissing(m_grid->cellValue(row, column)))
            m_grid->setCellValue(row, column, 0);
    return true;
}

bool Frm_Structura_Fisiere::eventFilter(QObject* watched, QEvent* event)
{
    // The result of enterGrid is not used: the focus event goes on to the grid even when the
    // destination is missing.
    if (watched == m_grid && event->type() == QEvent::FocusIn)
        enterGrid();
    // Esc in the grid with no change pending drops the header's unsaved changes too.
    if (watched == m_grid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !m_grid->cellEditor() && !m_grid->isRowChanged()
        && m_records.header)
        showHeader();
    // A message shown by a layout takes the focus from the box: that is no second leaving.
    if ((watched == m_kind || watched == m_structure) && event->type() == QEvent::FocusOut
        && !std::exchange(m_layingOut, true)) {
        if (watched == m_kind) {
            layOutKind();
        } else {
            layOutStructure(true);
            // Neither the structure nor the kind: the user stays in the structure.
            if (modelValueMissing(structure()) && modelValueMissing(kind()))
                QTimer::singleShot(0, m_structure, [box = m_structure] { box->setFocus(); });
        }
        m_layingOut = false;
    }
    return QWidget::eventFilter(watched, event);
}

// F1, wherever it is pressed in the window, opens the help at the window's topic.
void Frm_Structura_Fisiere::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ui::WindowRegistry::instance().open(HelpRequest{QString::fromLatin1(kHelpTopic)});
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tarvix
