#include "Frm_Cautare_Selectie.h"

#include "lookup/logic/QueryScript.h"

#include "core/ValueHelpers.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/MakeUpdatableCopy.h"
#include "database/ReadOnlyQuery.h"
#include "database/RecordSet.h"
#include "database/procedures/ProcedureRegistry.h"
#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/ExcelExport.h"
#include "widgets/GridBinding.h"
#include "widgets/GridColours.h"
#include "widgets/GridDropDown.h"
#include "widgets/LayoutExtra.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ReadOnlyList.h"
#include "widgets/RecordSetModel.h"
#include "widgets/ResultSetBinding.h"
#include "widgets/ResultSetModel.h"
#include "widgets/ShowError.h"
#include "widgets/WaitCursor.h"
#include "widgets/WidenToText.h"
#include "widgets/WindowRegistry.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>

namespace tarvix::lookup {

using ui::MessageBox;
using ui::twips;

namespace {

const QString kWindowName = ui::windowNameOf<QueryBuilderRequest>();
constexpr int kFieldName = 0, kDataType = 1, kTemplate = 4, kDescription = 5, kValue = 6, kShown = 7, kLength = 8;
// The largest result a workbook of the old format held, and so the export's limit.
constexpr int kExportLimit = 65536;

// "Eroare: " (or the prefix given), the error's number, a line break and its description.
QString errorMessage(const QString& prefix, const std::exception& e)
{
    const auto* db = dynamic_cast<const db::DbError*>(&e);
    const QString number = db ? db->nativeCode() : QString();
    const QString text = db ? db->message() : QString::fromUtf8(e.what());
    return prefix + number + QStringLiteral("\r\n") + text;
}

void showFailure(const QString& prefix, const std::exception& e)
{
    MessageBox::show(errorMessage(prefix, e), MessageBox::titleError(), MessageBox::Icon::Error);
}

QString textOf(const QVariant& value)
{
    return db::DbValue::isNull(value) ? QString() : value.toString();
}

} // namespace

Frm_Cautare_Selectie::Frm_Cautare_Selectie(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Rapoarte Dinamice"));
    resize(twips(11000), twips(8700));
    buildControls();
    setWindowState(windowState() | Qt::WindowMaximized);
    loadTableList();
    m_resultGrid->hide();
    loadScriptList();
}

Frm_Cautare_Selectie::~Frm_Cautare_Selectie()
{
    m_fieldGrid->setSourceModel(nullptr);
    if (m_fieldModel)
        m_fieldModel->setRecordSet(nullptr);
}

void Frm_Cautare_Selectie::buildControls()
{
    auto* caption = ui::placeTwips(new QLabel(QStringLiteral("Numele tabelului in care se va cauta"), this),
                                   QStringLiteral("Label1"), 120, 165, 3000, 255);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    ui::WidenToText(caption, Qt::AlignLeft);
    // The table box starts after the caption.
    m_tables = ui::placeTwips(new ui::LookupCombo(this), QStringLiteral("Cmb_Tabele"), 3240, 120, 3200, 315);
    m_tables->move(qMax(m_tables->x(), caption->geometry().right() + 1 + twips(120)), m_tables->y());
    connect(m_tables, &ui::LookupCombo::valueChanged, this, [this](const QVariant& value) {
        m_table = textOf(value);
        closeResult();
        loadFieldList();
    });

    m_fieldGrid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("GridCampuri"), 120, 540, 7800, 3000);
    m_fieldGrid->setAllowUpdate(true);
    m_fieldGrid->setAllowAddNew(false);
    m_fieldGrid->setAllowDelete(false);
    m_fieldGrid->setHeadingsBold(true);
    m_operators = new ui::ResultSetModel(this);
    m_operators->setObjectName(QStringLiteral("DropDown_Semne"));
    m_operatorList = std::make_shared<ui::GridDropDown>(m_operators, 0);
    m_operatorList->captions = {QStringLiteral("Semn")};
    m_operatorList->widthsTwips = {2000};
    m_operatorList->hiddenColumns = {1, 2};
    m_operatorList->listWidthTwips = 2200;
    m_operatorList->emptyAllowed = true;
    m_fieldGrid->events().beforeCellEdit = [this](int row, int column) {
        if (column == kDescription)
            loadOperators(textOf(m_fieldGrid->cellValue(row, kDataType)));
        return true;
    };
    m_fieldGrid->events().beforeCellUpdate = [this](ui::GridCellChange& change) {
        return change.column != kDescription || operatorChosen(change.row, change.newValue);
    };

    auto button = [this](const QString& name, const QString& text, int left, int top) {
        auto* b = ui::placeTwips(new ui::CommandButton(text, this), name, left, top, 2655, 375);
        m_buttons << b;
        return b;
    };
    connect(button(QStringLiteral("CmdAfiseaza"), QStringLiteral("1. Genereaza Script SQL"), 8040, 540),
            &QPushButton::clicked, this, &Frm_Cautare_Selectie::generate);
    connect(button(QStringLiteral("CmdRunSQL"), QStringLiteral("2. Ruleaza Script"), 8040, 1020), &QPushButton::clicked,
            this, &Frm_Cautare_Selectie::run);
    connect(button(QStringLiteral("CmdSaveScript"), QStringLiteral("3. Salveaza Script"), 8040, 1500),
            &QPushButton::clicked, this, &Frm_Cautare_Selectie::save);
    auto* saved = ui::placeTwips(new QLabel(QStringLiteral("Scripturi Salvate"), this), QStringLiteral("Label3"), 8040,
                                 2040, 2655, 255);
    saved->setFont(bold);
    m_scriptNames = ui::placeTwips(new ui::LookupCombo(this), QStringLiteral("CmbScriptName"), 8040, 2340, 2655, 315);
    connect(m_scriptNames, &ui::LookupCombo::valueChanged, this, &Frm_Cautare_Selectie::scriptChosen);
    connect(button(QStringLiteral("CmdExcel"), QStringLiteral("Export Excel"), 8040, 3120), &QPushButton::clicked, this,
            &Frm_Cautare_Selectie::exportToExcel);

    m_sql = ui::placeTwips(new QPlainTextEdit(this), QStringLiteral("Txt_SQL"), 120, 3660, 10575, 1215);
    m_count = ui::placeTwips(new QLabel(this), QStringLiteral("Label2"), 120, 4980, 3000, 255);
    m_count->setFont(bold);
    m_resultGrid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("GridRezultat"), 120, 5280, 10575, 3000);
    ui::ReadOnlyList(*m_resultGrid);
    ui::GridColours colours = m_resultGrid->colours();
    colours.evenRowBack = 0x00FFFFC0; // light cyan
    colours.oddRowBack = 0x00FFFFFF;
    m_resultGrid->setColours(colours);

    // The room of a larger screen goes to the result and the text box.
    const AppState& state = session();
    ui::LayoutExtra{0, state.LayoutExtraHeight}.grow(m_resultGrid, Qt::Vertical);
    ui::LayoutExtra{state.LayoutExtraWidth, 0}.grow(m_resultGrid, Qt::Horizontal);
    ui::LayoutExtra{state.LayoutExtraWidth, 0}.grow(m_sql, Qt::Horizontal);
}

void Frm_Cautare_Selectie::apply(const Request& request)
{
    if (!request.caption.isEmpty())
        setWindowTitle(request.caption);
    const bool locked = !request.table.isEmpty();
    m_tables->setEnabled(!locked);
    if (locked)
        m_tables->setValue(request.table);
    m_table = request.table;
    closeResult();
    loadFieldList();
}

// --- Lists ---

void Frm_Cautare_Selectie::loadTableList()
{
    try {
        const db::ProcedureResult tables = db::ProcedureRegistry::instance().call(firmDatabase(),
                                                                                  QStringLiteral("Return_Nume_Tabele"));
        m_tables->setRows(tables.rows);
        m_tables->setListField(0);
        m_tables->setBoundField(0);
        m_tables->setColumns({QStringLiteral("Nume Tabel")}, {3000});
        m_tables->setEmptyAllowed(true);
    } catch (const std::exception& e) {
        ui::showError(e, QString(), this);
    }
}

void Frm_Cautare_Selectie::loadScriptList()
{
    try {
        m_scripts = QueryScript::savedScripts(commonDatabase());
    } catch (const std::exception& e) {
        ui::showError(e, QString(), this);
        m_scripts = db::ResultSet({QStringLiteral("Script_Name"), QStringLiteral("Script_SQL")});
    }
    m_scriptNames->setRows(m_scripts);
    m_scriptNames->setListField(0);
    m_scriptNames->setBoundField(0);
    m_scriptNames->setColumns({QStringLiteral("Nume Script"), QString()}, {2000, 0}, {1});
    m_scriptNames->setEmptyAllowed(true);
}

void Frm_Cautare_Selectie::loadFieldList()
{
    m_fieldGrid->setSourceModel(nullptr);
    if (m_fieldModel)
        m_fieldModel->setRecordSet(nullptr);
    m_fields.reset();
    try {
        const db::ProcedureResult columns = db::ProcedureRegistry::instance().call(
            firmDatabase(), QStringLiteral("Return_Nume_Field_Tabel"), {m_table});
        m_fields = db::MakeUpdatableCopy(columns.rows);
    } catch (const std::exception& e) {
        ui::showError(e, QString(), this);
        return;
    }
    if (m_fieldModel) {
        m_fieldModel->setRecordSet(m_fields.get());
        m_fieldGrid->setSourceModel(m_fieldModel);
    } else {
        m_fieldModel = new ui::RecordSetModel(m_fields.get(), this);
        ui::BindGridToRecordSet(*m_fieldGrid, *m_fieldModel, [] { return commonDatabase(); });
    }
    formatFieldGrid();
    loadOperators(QString());
}

void Frm_Cautare_Selectie::formatFieldGrid()
{
    auto column = [](const QString& caption, int width, bool locked) {
        ui::GridColumn c;
        c.caption = caption;
        c.widthTwips = width;
        c.foreColor = ui::kRequiredColumnColor;
        c.locked = locked;
        return c;
    };
    m_fieldGrid->setColumn(kFieldName, column(QStringLiteral("Nume coloana"), 2000, true));
    ui::GridColumn hidden;
    hidden.hidden = true;
    hidden.locked = true;
    hidden.widthTwips = 0;
    for (int c : {1, 2, 3, kTemplate, kLength})
        if (c < m_fieldGrid->fieldCount())
            m_fieldGrid->setColumn(c, hidden);
    if (m_fieldGrid->fieldCount() <= kLength)
        return;
    ui::GridColumn description = column(QStringLiteral("Semn"), 2000, false);
    description.dropDown = m_operatorList;
    m_fieldGrid->setColumn(kDescription, description);
    m_fieldGrid->setColumn(kValue, column(QStringLiteral("Valoare Cautata"), 1800, false));
    ui::GridColumn shown = column(QStringLiteral("Afiseaza Coloana"), 1000, false);
    shown.alignment = Qt::AlignCenter;
    shown.checkBox = true;
    m_fieldGrid->setColumn(kShown, shown);
}

// The operators for a column's type letter (all of them without one), as the database gives them.
void Frm_Cautare_Selectie::loadOperators(const QString& typeLetter)
{
    try {
        m_operators->setResultSet(QueryScript::operators(commonDatabase(), typeLetter));
    } catch (const std::exception& e) {
        ui::showError(e, QString(), this);
    }
}

// An operator committed in the "Semn" column: its template goes with the row; none empties the
// template and the value. The grid has already refused a text that is no operator of the list.
bool Frm_Cautare_Selectie::operatorChosen(int row, const QVariant& description)
{
    const QString empty = QStringLiteral("");
    if (isMissing(description)) {
        m_fieldGrid->setCellValue(row, kValue, empty);
        m_fieldGrid->setCellValue(row, kTemplate, empty);
        return true;
    }
    const db::ResultSet& operators = m_operators->resultSet();
    for (int i = 0; i < operators.rowCount(); ++i) {
        if (operators.value(i, 0).toString().compare(description.toString(), Qt::CaseInsensitive) == 0) {
            m_fieldGrid->setCellValue(row, kTemplate, operators.value(i, 1));
            return true;
        }
    }
    MessageBox::show(QStringLiteral("Selectati o valoare din lista"), QStringLiteral("Mesaj"), MessageBox::Icon::Error);
    return false;
}

QList<QueryField> Frm_Cautare_Selectie::fields() const
{
    QList<QueryField> list;
    if (!m_fields)
        return list;
    for (int row = 0; row < m_fields->rowCount(); ++row) {
        auto value = [&](const char* name) { return m_fields->value(row, m_fields->columnIndex(QLatin1String(name))); };
        QueryField field;
        field.fieldName = textOf(value("FieldName"));
        field.dataType = textOf(value("DataType"));
        field.tableName = textOf(value("TableName"));
        field.condition = textOf(value("Semn"));
        field.value = textOf(value("Valoare"));
        field.shown = !db::DbValue::isNull(value("Afiseaza")) && value("Afiseaza").toBool();
        list << field;
    }
    return list;
}

void Frm_Cautare_Selectie::closeResult()
{
    m_resultGrid->hide();
    m_result = db::ResultSet();
    m_hasResult = false;
}

// --- Commands ---

void Frm_Cautare_Selectie::generate()
{
    if (!m_fields || m_fields->rowCount() == 0)
        return;
    if (!m_fieldGrid->commitEdits())
        return;
    ui::WaitCursor wait;
    try {
        const QueryScriptResult script = QueryScript::generate(fields(), firmDatabase().dialect());
        for (const auto& [row, value] : script.rewrittenValues)
            m_fieldGrid->setCellValue(row, kValue, value);
        m_fieldGrid->commitEdits();
        if (!script.ok()) {
            wait.restore();
            MessageBox::show(script.error, QStringLiteral("Mesaj"), MessageBox::Icon::Error);
            closeResult();
            return;
        }
        if (m_fieldGrid->recordCount() > 0)
            m_fieldGrid->setCurrentCell(0, kFieldName);
        m_sql->setPlainText(script.sql);
    } catch (const std::exception& e) {
        wait.restore();
        showFailure(QStringLiteral("EROARE: "), e);
    }
}

bool Frm_Cautare_Selectie::guardPasses(const QString& text) const
{
    if (ui::CheckRequired(text, QStringLiteral("Script SQL"), ui::ShowRequiredMessage))
        return false;
    const QString keyword = QueryScript::forbiddenKeyword(text);
    if (keyword.isEmpty())
        return true;
    MessageBox::show(QueryScript::forbiddenMessage(keyword), MessageBox::titleError(), MessageBox::Icon::Error);
    return false;
}

void Frm_Cautare_Selectie::run()
{
    const QString text = m_sql->toPlainText();
    if (!guardPasses(text))
        return;
    closeResult();
    try {
        ui::WaitCursor wait;
        m_result = db::ReadOnlyQuery::run(firmDatabase(), text);
    } catch (const std::exception& e) {
        showFailure(QStringLiteral("Eroare: "), e);
        return;
    }
    m_hasResult = true;
    ui::BindGridToResultSet(*m_resultGrid, m_result);
    m_resultGrid->show();
    m_count->setText(QStringLiteral("Inregistrari: %1").arg(m_result.rowCount()));
}

void Frm_Cautare_Selectie::save()
{
    const QString text = m_sql->toPlainText();
    if (!guardPasses(text))
        return;
    QString name;
    if (!MessageBox::input(QStringLiteral("Introduceti numele scriptului care se salva"), name) || isMissing(name))
        return;
    try {
        QueryScript::save(commonDatabase(), name, text);
    } catch (const std::exception& e) {
        showFailure(QStringLiteral("Eroare: "), e);
    }
}

void Frm_Cautare_Selectie::scriptChosen()
{
    const int row = m_scriptNames->valueRow();
    if (row < 0 || row >= m_scripts.rowCount())
        return;
    m_sql->setPlainText(QueryScript::fromSavedForm(textOf(m_scripts.value(row, 1))));
}

void Frm_Cautare_Selectie::exportToExcel()
{
    if (!m_hasResult || m_result.rowCount() == 0)
        return;
    if (m_result.rowCount() >= kExportLimit) {
        MessageBox::show(QStringLiteral("Prea multe inregistrari, nu se poate exporta"), MessageBox::programTitle());
        return;
    }
    ui::ExportToExcel(m_result, this);
}

// --- Window events ---

bool Frm_Cautare_Selectie::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !m_fields)
        loadFieldList();
    return QWidget::event(event);
}

void Frm_Cautare_Selectie::closeEvent(QCloseEvent* event)
{
    m_fieldGrid->setSourceModel(nullptr);
    if (m_fieldModel)
        m_fieldModel->setRecordSet(nullptr);
    m_fields.reset();
    closeResult();
    QWidget::closeEvent(event);
}

} // namespace tarvix::lookup
