/*
 * Builds the entry window for a customs declaration, import or export, and turns its contents into
 * the data from which a SAD file is generated. The constructor lays out boxes, code combos and the
 * documents grid; loadCodeLists, setDocuments and the preset methods then fill them. header and
 * documents read the window back, and runGeneration checks the required boxes, calls the generator
 * it is given and shows the result. Boxes are found by object name throughout, so the names in the
 * layout tables, in the code list table and in header must agree. m_export decides which party has
 * the fiscal code and how a few labels read.
 */
#include "SadDeclarationWindow.h"

#include "declarations/logic/SadClock.h"
#include "declarations/logic/SadHeaderRules.h"
#include "lookup/logic/CodeLists.h"
#include "reference/logic/CustomsCodeLists.h"

#include "core/AppPaths.h"
#include "core/CodePage.h"
#include "core/TypedDate.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/MakeUpdatableCopy.h"
#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/EnterMovesFocus.h"
#include "widgets/GridBinding.h"
#include "widgets/GridDropDown.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/RecordSetModel.h"
#include "widgets/ResultSetModel.h"
#include "widgets/SelectAllText.h"
#include "widgets/WaitCursor.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvix {

using ui::MessageBox;
namespace dcl = declarations;

namespace {

// The code combos: name, the list it offers (from the common database), the code's caption.
struct ComboList {
    // Also the object name of the combo, by which setUpCodeLists and loadCodeLists find it.
    const char* name;
    // A plain function pointer, so a lambda put in the table must not capture anything.
    db::ResultSet (*read)(const db::Database& common);
    const char* codeCaption;
};

// Supplies the firm database that readCodeList also wants, so that these lists fit the
// one-argument form of ComboList::read.
db::ResultSet sadCommonList(lookup::CodeList list, const db::Database& common)
{
    return lookup::readCodeList(list, FirmWindow::firmDatabase(), common);
}

// Built on the first call and shared afterwards. Each entry needs a combo of the same name in
// buildRightColumn, because the combo found is used without a test.
const QList<ComboList>& comboLists()
{
    static const QList<ComboList> lists = {
        {"Natura_Tranz", &CustomsCodeLists::transactions, "COD"},
        {"ModPlata", &CustomsCodeLists::declarationPaymentModes, "COD"},
        {"Fel_OP", &CustomsCodeLists::operations, "COD"},
        {"Regim", &CustomsCodeLists::regimes, "REGIM"},
        {"Moneda", &CustomsCodeLists::currencyCodes, "MONEDA"},
        {"Cond_Livrare", [](const db::Database& c) { return sadCommonList(lookup::CodeList::DeliveryTerms, c); }, "COD"},
        {"Vama_intrare", [](const db::Database& c) { return sadCommonList(lookup::CodeList::CustomsOffices, c); }, "COD"},
        {"Cod_Judet", &CustomsCodeLists::counties, "COD"},
        {"Tara_Tranzactie", &CustomsCodeLists::countries, "COD"},
        {"Tara_Auto", &CustomsCodeLists::countries, "COD"},
        {"Tara_Export", &CustomsCodeLists::countries, "COD"},
    };
    return lists;
}

// The order counts: setDocuments fills rows in this order, and the grid columns and documents()
// address the fields as 0 to 3.
const QStringList kDocumentFields = {QStringLiteral("Doc_Cod"), QStringLiteral("Doc_Descriere"),
                                     QStringLiteral("Doc_Numar"), QStringLiteral("Doc_Data")};

// Selects a box's whole text when it receives the focus.
class SelectOnFocus : public QObject {
public:
    using QObject::QObject;
    // Returning false lets the box go on with its own handling of the event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            ui::SelectAllText(qobject_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

SadDeclarationWindow::SadDeclarationWindow(const QString& name, bool exportWindow, QWidget* parent)
    : QWidget(parent), m_export(exportWindow)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Declaratie vamala"));
    // A closed window keeps its object and contents until its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The header comes first because it creates m_right, the layout into which the documents grid
    // is placed.
    buildHeader();
    buildDocumentsGrid();
}

SadDeclarationWindow::~SadDeclarationWindow() = default;

void SadDeclarationWindow::buildHeader()
{
    auto* main = new QHBoxLayout(this);
    auto* left = new QGridLayout;
    m_right = new QGridLayout;
    main->addLayout(left, 1);
    main->addLayout(m_right, 1);
    // The same name in two types: QString for box(), a C string for the field table. Both have to
    // change together.
    const QString cf = m_export ? QStringLiteral("CF_Exportator") : QStringLiteral("CF_Destinatar");
    const char* const cfName = m_export ? "CF_Exportator" : "CF_Destinatar";
    // A limit of 0 leaves the line edit's own default in place, as for the fiscal code.
    const auto newBox = [this](int maxLength) {
        auto* edit = new QLineEdit(this);
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        return edit;
    };
    const auto heading = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };
    // A party's rows of boxes under its heading, named <prefix>_<row>.
    const auto rows = [&](QList<ui::FormField>& fields, const char* prefix, int count, int first) {
        // With prefix Exportator, count 5 and first 2, this gives Exportator_0 to Exportator_4 on
        // grid rows 2 to 6. header() reads them back under the same names.
        QList<QWidget*> boxes;
        for (int i = 0; i < count; ++i) {
            boxes << newBox(35);
            boxes.last()->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(i));
            fields << ui::FormField{boxes.last(), nullptr, nullptr, {}, 0, first + i};
        }
        return boxes;
    };

    // The left column: the file's name, the sender, the consignee (the fiscal code beside the
    // heading of the window's party), the declarant and the financial officer.
    QLineEdit* sadFile = newBox(8);
    QList<ui::FormField> leftFields = {
        {sadFile, "SadFile", "Nume stocare fisier :", {}, 0, 0},
        {heading(" .SAD"), nullptr, nullptr, {}, 2, 0, 0, 0, true},
        {heading("Expeditor / Exportator"), nullptr, nullptr, {}, 0, 1, 0, 0, true},
    };
    // One fiscal code box exists per window: beside the sender's heading on row 1 for export,
    // beside the consignee's on row 7 for import.
    if (m_export)
        leftFields << ui::FormField{newBox(0), cfName, nullptr, {}, 1, 1};
    const QList<QWidget*> exporter = rows(leftFields, "Exportator", 5, 2);
    leftFields << ui::FormField{heading("Destinatar"), nullptr, nullptr, {}, 0, 7, 0, 0, true};
    if (!m_export)
        leftFields << ui::FormField{newBox(0), cfName, nullptr, {}, 1, 7};
    const QList<QWidget*> consignee = rows(leftFields, "Destinatar", 5, 8);
    QLineEdit* declarant = newBox(25);
    auto* declarantName = new QLabel(this);
    declarantName->setFrameShape(QFrame::Box);
    leftFields << ui::FormField{declarant, "Cod_declarant", "Declarant / Reprezentant", {}, 0, 13}
               << ui::FormField{declarantName, "Declarant_0", nullptr, {}, 0, 14}
               << ui::FormField{heading("Responsabil financiar"), nullptr, nullptr, {}, 0, 15, 0, 0, true};
    const QList<QWidget*> financial = rows(leftFields, "Financiar", 3, 16);
    // Has to run before the lookups below, since box(cf) finds the fiscal code box by the name
    // given in the table.
    ui::placeFields(left, leftFields);

    // Creates m_generate, which the tab order below needs.
    buildMarks(left);

    const QList<QWidget*> rightBoxes = buildRightColumn(newBox);

    // A box without a label of its own is named, in messages, after the label it stands under.
    const auto nameRows = [](const QList<QWidget*>& boxes, const QString& group) {
        // Messages count rows from 1, so Destinatar_0 is called "Destinatar (rand 1)".
        for (int i = 0; i < boxes.size(); ++i)
            ui::setFieldLabel(boxes.at(i), QStringLiteral("%1 (rand %2)").arg(group).arg(i + 1));
    };
    nameRows(exporter, QStringLiteral("Expeditor / Exportator"));
    nameRows(consignee, QStringLiteral("Destinatar"));
    nameRows(financial, QStringLiteral("Responsabil financiar"));
    ui::setFieldLabel(box(cf), m_export ? QStringLiteral("Expeditor / Exportator - cod fiscal")
                                        : QStringLiteral("Destinatar - cod fiscal"));
    nameOwnBoxes();

    // The tab order, which Enter follows: the left column's boxes (the fiscal code after the
    // sender's rows), then the right column's as they stand.
    m_tabOrder << sadFile << exporter << box(cf) << consignee << declarant << financial;
    m_tabOrder << rightBoxes << m_generate;
    followTabOrder();
    setUpCodeLists();
}

// The right column: the reference, the countries, county and office, the delivery terms and
// place, the vehicle, the money and the operation, the documents; a second box of a row beside
// the first. Its boxes in their order.
QList<QWidget*> SadDeclarationWindow::buildRightColumn(const std::function<QLineEdit*(int maxLength)>& newBox)
{
    const auto newCombo = [this] { return new ui::LookupCombo(this); };
    // The order of the entries is also the tab order, since the controls are returned in this
    // order. Import and export differ in two labels; the object names stay the same, which lets
    // header() read both windows alike.
    const QList<ui::FormField> rightFields = {
        {newBox(10), "Nr_Referinta", "Nr referinta", {}, 0, 0},
        {newCombo(), "Tara_Tranzactie", "Tara tranz", {}, 0, 1},
        {newCombo(), "Tara_Export", m_export ? "Tara dest" : "Tara export", {}, 0, 2},
        {newCombo(), "Cod_Judet", "Cod Judet", {}, 0, 3},
        {newCombo(), "Vama_intrare", m_export ? "Vama Iesire" : "Vama Intrare", {}, 0, 4},
        {newCombo(), "Cond_Livrare", "Cond livrare", {}, 0, 5},
        {newBox(27), "Loc_Livrare", nullptr, {}, 1, 5},
        {newBox(27), "AUTO_0", "AUTO", {}, 0, 6},
        {newBox(27), "AUTO_1", nullptr, {}, 0, 7},
        {newCombo(), "Tara_Auto", nullptr, {}, 1, 7},
        {newCombo(), "Moneda", "Moneda", {}, 0, 8},
        {newCombo(), "Natura_Tranz", "Nat Tranz", {}, 0, 9},
        {newCombo(), "ModPlata", "Modalitate Plata", {}, 0, 10},
        {newCombo(), "Fel_OP", "Fel operatiune", {}, 0, 11},
        {newCombo(), "Regim", "Regim + aditional", {}, 0, 12},
        {newBox(3), "Regim_Aditional", nullptr, {}, 1, 12},
        {newBox(35), "Doc_Precedent", "Rubrica 40 (Dec sumara.Doc precedent)", {}, 0, 13},
        {newBox(35), "Doc_Anexat_0", "Rubrica 44 (documente anexate)", {}, 0, 14},
        {newBox(19), "Doc_Anexat_1", nullptr, {}, 0, 15},
    };
    ui::placeFields(m_right, rightFields);
    // Prefilled, so header() returns "000" for it until something else is entered.
    box(QStringLiteral("Regim_Aditional"))->setText(QStringLiteral("000"));
    m_right->addWidget(new QLabel(QStringLiteral("LISTA DE DOCUMENTE ATASATE"), this), 16, 0, 1, 3);
    auto* message = new QLabel(this);
    message->setObjectName(QStringLiteral("LblMesaj"));
    // Row 99 keeps the message below the documents grid, which goes to row 50. The unused rows in
    // between take up no height.
    m_right->addWidget(message, 99, 0, 1, 3);
    QList<QWidget*> boxes;
    for (const ui::FormField& f : rightFields)
        boxes << f.control;
    return boxes;
}

// The choice of the marks' text and the command, under the left column.
void SadDeclarationWindow::buildMarks(QGridLayout* left)
{
    auto* marks = new QGroupBox(QStringLiteral("Rubrica 31: Marci si numere (prima casuta)"), this);
    auto* marksLayout = new QVBoxLayout(marks);
    const QStringList marksTexts = {QStringLiteral("DIN   [Nr colete]   COLETE"),
                                    QStringLiteral("[Nr colete]   ; daca nu exista   [Cantitate] "),
                                    QStringLiteral("[Cantitate]  + [UM]"), QStringLiteral("FARA MARCI")};
    // The buttons are named from 1 and m_marks is indexed from 0, so MARCI1 is element 0; setMarks
    // and marks() convert between the two. Sharing one parent makes the radio buttons exclude one
    // another.
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(marksTexts.at(i), marks);
        option->setObjectName(QStringLiteral("MARCI%1").arg(i + 1));
        marksLayout->addWidget(option);
        m_marks << option;
    }
    left->addWidget(marks, 19, 0, 1, 3);
    m_generate = new ui::CommandButton(QStringLiteral("Genereaza fisier SAD"), this);
    m_generate->setObjectName(QStringLiteral("Cmd_Genereaza_SAD"));
    left->addWidget(m_generate, 20, 0, 1, 3);
    // The empty row under the command takes the spare height and keeps the boxes together at the
    // top.
    left->setRowStretch(21, 1);
}

// The boxes of the right column beside another, named in messages after the label of their row.
void SadDeclarationWindow::nameOwnBoxes()
{
    const struct {
        const char* name;
        const char* label;
    } ownLabels[] = {
        {"Loc_Livrare", "Cond livrare - loc"},
        {"AUTO_0", "AUTO (rand 1)"},
        {"AUTO_1", "AUTO (rand 2)"},
        {"Tara_Auto", "AUTO - tara"},
        {"Regim_Aditional", "Regim + aditional - cod aditional"},
        {"Doc_Anexat_1", "Rubrica 44 (documente anexate) - rand 2"},
    };
    // Looked up as plain widgets, because Tara_Auto is a combo and the others are line edits.
    for (const auto& own : ownLabels)
        ui::setFieldLabel(findChild<QWidget*>(QString::fromLatin1(own.name)), QString::fromLatin1(own.label));
}

// Tab follows the boxes in m_tabOrder; so does Enter, and a box's text is selected when it
// receives the focus.
void SadDeclarationWindow::followTabOrder()
{
    for (int i = 1; i < m_tabOrder.size(); ++i)
        setTabOrder(m_tabOrder.at(i - 1), m_tabOrder.at(i));
    QList<QWidget*> enterFields = m_tabOrder;
    // The command stays in the Tab order but is left out for Enter, so that Enter is not turned
    // into a focus move there.
    enterFields.removeAll(m_generate);
    ui::EnterMovesFocus(this, enterFields);
    auto* selectAll = new SelectOnFocus(this);
    // Line edits get the filter and, among the combos, Cod_Judet alone. The filter object belongs
    // to the window and lives as long as the boxes it watches.
    for (QWidget* w : enterFields)
        if (qobject_cast<QLineEdit*>(w) || w->objectName() == QLatin1String("Cod_Judet"))
            w->installEventFilter(selectAll);
}

// The code lists: their columns, and codes typed freely.
void SadDeclarationWindow::setUpCodeLists()
{
    for (const ComboList& list : comboLists()) {
        ui::LookupCombo* c = combo(QLatin1String(list.name));
        c->setColumns({QString::fromLatin1(list.codeCaption), QStringLiteral("DESCRIERE")}, {800, 4000});
        c->setListField(0);
        c->setBoundField(0);
        // Codes outside the list must remain possible, because loadCodeLists may leave a combo
        // without rows. Field 0 is both shown and bound, so the text on screen is the code itself.
        c->setLimitToList(false);
        c->setEmptyAllowed(true);
    }
}

void SadDeclarationWindow::buildDocumentsGrid()
{
    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("GridListaDOC"));
    m_right->addWidget(m_grid, 50, 0, 1, 3);
    m_grid->setAllowAddNew(true);
    m_grid->setAllowUpdate(true);
    m_grid->setAllowDelete(true);
    m_grid->setDeleteQuestion(QStringLiteral("Stergeti inregistrarea ?"));
    // Empty at first: loadCodeLists gives it rows, and the drop-down made in setDocuments shows
    // whatever it holds at the time.
    m_documentKindsModel = new ui::ResultSetModel(this);
    ui::GridEvents& events = m_grid->events();
    // A row needs its code, description and reference; the date may stay empty.
    events.beforeRowUpdate = [this](int row) {
        const QStringList captions = {QStringLiteral("COD"), QStringLiteral("DESCRIERE"), QStringLiteral("REFERINTA")};
        // CheckRequired returns true for a missing value. The first one found refuses the row, so
        // one message appears at a time.
        for (int column = 0; column < 3; ++column)
            if (ui::CheckRequired(m_documentsModel->index(row, column).data(Qt::EditRole), captions.at(column),
                                  ui::ShowRequiredMessage))
                return false;
        return true;
    };
}

void SadDeclarationWindow::setDocuments(const QList<dcl::AttachedDocument>& documents)
{
    db::ResultSet rows(kDocumentFields);
    for (const dcl::AttachedDocument& d : documents)
        rows.appendRow({d.Doc_Cod, d.Doc_Descriere, d.Doc_Numar, d.Doc_Data.isValid() ? QVariant(d.Doc_Data) : QVariant()});
    // For an empty list one row of three texts and a date goes into the copy, giving it cells of
    // each column's type. The row is deleted from the copy straight away, and the grid starts
    // without rows.
    if (documents.isEmpty())
        rows.appendRow({QString(), QString(), QString(), QDate()});
    std::unique_ptr<db::RecordSet> copy = db::MakeUpdatableCopy(rows);
    if (documents.isEmpty()) {
        copy->moveTo(0);
        copy->deleteCurrent();
    }
    // Model, binding and signal connection are made on the first call. Later calls only exchange
    // the record set, so the handler is not connected twice.
    if (!m_documentsModel) {
        m_documentsModel = new ui::RecordSetModel(copy.get(), this);
        ui::BindGridToRecordSet(*m_grid, *m_documentsModel, [] { return FirmWindow::commonDatabase(); });
        // A code taken from the drop-down brings its description.
        connect(m_documentsModel, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                    // Setting the description below raises dataChanged again, this time for column
                    // 1, and that call ends here.
                    if (topLeft.column() > 0)
                        return;
                    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
                        const QString code = m_documentsModel->index(row, 0).data(Qt::EditRole).toString().toUpper();
                        // Codes are compared without regard to case. A code that matches no kind
                        // leaves the description as it stands.
                        for (int i = 0; i < m_documentKinds.rowCount(); ++i) {
                            const QModelIndex description = m_documentsModel->index(row, 1);
                            if (m_documentKinds.value(i, 0).toString().toUpper() == code
                                && description.data(Qt::EditRole) != m_documentKinds.value(i, 1))
                                m_documentsModel->setData(description, m_documentKinds.value(i, 1), Qt::EditRole);
                        }
                    }
                });
    } else {
        // The model must point to the new copy before the assignment below destroys the old one.
        m_documentsModel->setRecordSet(copy.get());
    }
    // m_documents owns the rows, while the model holds a bare pointer to them. Moving the
    // unique_ptr does not move the record set, so that pointer stays valid.
    m_documents = std::move(copy);
    const QStringList captions = {QStringLiteral("COD"), QStringLiteral("DESCRIERE"), QStringLiteral("REFERINTA"),
                                  QStringLiteral("DATA")};
    const QList<int> widths = {1000, 2500, 1500, 1200};
    for (int column = 0; column < 4; ++column) {
        ui::GridColumn c;
        c.caption = captions.at(column);
        c.widthTwips = widths.at(column);
        // The description is locked; it comes with the document or from the code chosen in column
        // 0.
        c.locked = column == 1;
        if (column == 0) {
            auto dropDown = std::make_shared<ui::GridDropDown>(m_documentKindsModel, 0);
            dropDown->captions = {QStringLiteral("COD"), QStringLiteral("DESCRIERE")};
            c.dropDown = dropDown;
        }
        m_grid->setColumn(column, c);
    }
}

void SadDeclarationWindow::loadCodeLists()
{
    // Fetched once for all lists and outside the try blocks: an exception here reaches the caller,
    // while one unreadable list is passed over.
    const db::Database common = commonDatabase();
    for (const ComboList& list : comboLists()) {
        try {
            combo(QLatin1String(list.name))->setRows(list.read(common));
        } catch (const std::exception&) {
            // A list that cannot be read leaves its combo without one; its code stays as typed.
        }
    }
    try {
        m_documentKinds = CustomsCodeLists::attachedDocumentKinds(common);
    } catch (const std::exception&) {
        // An empty list with two columns, so the drop-down and the description lookup simply find
        // no rows.
        m_documentKinds = db::ResultSet({QStringLiteral("DOC_COD"), QStringLiteral("DOC_DESC")});
    }
    m_documentKindsModel->setResultSet(m_documentKinds);
}

// Null when no line edit has this name, combos included. setBox and header() use the result
// untested, so they need exact names.
QLineEdit* SadDeclarationWindow::box(const QString& name) const
{
    return findChild<QLineEdit*>(name);
}

ui::LookupCombo* SadDeclarationWindow::combo(const QString& name) const
{
    return findChild<ui::LookupCombo*>(name);
}

void SadDeclarationWindow::setBox(const QString& name, const QString& text)
{
    // Cuts the text to the box's limit: a 50-character name in an Exportator box keeps its first
    // 35 characters.
    QLineEdit* b = box(name);
    b->setText(text.left(b->maxLength()));
}

void SadDeclarationWindow::setCombo(const QString& name, const QString& code)
{
    // An empty code is passed as a null value rather than as an empty text.
    combo(name)->setValue(code.isEmpty() ? QVariant() : QVariant(code));
}

// Fills a party's five boxes from array, "Exportator" or "Destinatar": name, address, postal code
// and town joined by " - ", country, and an empty last row that clears what stood there. The name
// is taken as given; the other values go through sadPreset with "XXX".
void SadDeclarationWindow::presetParty(const QString& array, const QString& name, const QVariant& address,
                                       const QVariant& postalCode, const QVariant& town, const QVariant& country)
{
    const QString xxx = QStringLiteral("XXX");
    setBox(array + QStringLiteral("_0"), name);
    setBox(array + QStringLiteral("_1"), dcl::sadPreset(address, xxx));
    setBox(array + QStringLiteral("_2"),
           dcl::sadPreset(postalCode, xxx) + QStringLiteral(" - ") + dcl::sadPreset(town, xxx));
    setBox(array + QStringLiteral("_3"), dcl::sadPreset(country, xxx));
    setBox(array + QStringLiteral("_4"), QString());
}

void SadDeclarationWindow::presetDeclarantAndPayer(const QVariant& bank, const QVariant& account)
{
    const AppState& state = session();
    const QString xxx = QStringLiteral("XXX");
    setBox(QStringLiteral("Cod_declarant"), dcl::sadPreset(state.CurrentFirmDeclarantCode, xxx));
    // A label, not a box, so setBox cannot reach it; header() does not read it either.
    findChild<QLabel*>(QStringLiteral("Declarant_0"))->setText(dcl::sadPreset(state.CurrentFirmDeclarantName, xxx));
    setBox(QStringLiteral("Financiar_0"), state.CurrentFirmName);
    // The prefix counts towards the 35 characters: "Banca: " leaves 28 for the bank, and "Cont: "
    // below leaves 29 for the account, enough for a 24-character IBAN.
    setBox(QStringLiteral("Financiar_1"), QStringLiteral("Banca: ") + dcl::sadPreset(bank, xxx));
    setBox(QStringLiteral("Financiar_2"), QStringLiteral("Cont: ") + dcl::sadPreset(account, xxx));
}

// A failed read becomes an empty result, which headerValue answers with null values, so the window
// can still be filled from what is left.
db::ResultSet SadDeclarationWindow::headerRowOf(const std::function<db::ResultSet()>& read)
{
    try {
        return read();
    } catch (const std::exception&) {
        return {};
    }
}

// Looks at row 0 alone; further rows are ignored.
QVariant SadDeclarationWindow::headerValue(const db::ResultSet& header, const char* column)
{
    return header.isEmpty() ? QVariant() : header.value(0, QLatin1String(column));
}

// The enum's values are used as positions from 1, so a value outside 1 to 4 has no button.
void SadDeclarationWindow::setMarks(dcl::SadMarks marks)
{
    m_marks.at(int(marks) - 1)->setChecked(true);
}

// The reverse of setMarks: the second button checked gives SadMarks(2). With none checked the
// first choice applies.
dcl::SadMarks SadDeclarationWindow::marks() const
{
    for (int i = 0; i < m_marks.size(); ++i)
        if (m_marks.at(i)->isChecked())
            return dcl::SadMarks(i + 1);
    return dcl::SadMarks::DinColete;
}

// Takes the texts as they stand on screen, without trimming or checking. Combos give their current
// text, not their value, so a freely typed code is included. CF holds the fiscal code of whichever
// party the window has it for.
dcl::SadHeader SadDeclarationWindow::header() const
{
    dcl::SadHeader h;
    const auto text = [this](const QString& name) { return box(name)->text(); };
    const auto code = [this](const QString& name) { return combo(name)->currentText(); };
    h.SadFile = text(QStringLiteral("SadFile"));
    for (int i = 0; i < 5; ++i) {
        h.Exportator[size_t(i)] = text(QStringLiteral("Exportator_%1").arg(i));
        h.Destinatar[size_t(i)] = text(QStringLiteral("Destinatar_%1").arg(i));
    }
    h.CF = text(m_export ? QStringLiteral("CF_Exportator") : QStringLiteral("CF_Destinatar"));
    h.Cod_declarant = text(QStringLiteral("Cod_declarant"));
    for (int i = 0; i < 3; ++i)
        h.Financiar[size_t(i)] = text(QStringLiteral("Financiar_%1").arg(i));
    h.Nr_Referinta = text(QStringLiteral("Nr_Referinta"));
    h.Tara_Tranzactie = code(QStringLiteral("Tara_Tranzactie"));
    h.Tara_Export = code(QStringLiteral("Tara_Export"));
    h.Cod_Judet = code(QStringLiteral("Cod_Judet"));
    h.Vama_intrare = code(QStringLiteral("Vama_intrare"));
    h.Cond_Livrare = code(QStringLiteral("Cond_Livrare"));
    h.Loc_Livrare = text(QStringLiteral("Loc_Livrare"));
    h.AUTO = {text(QStringLiteral("AUTO_0")), text(QStringLiteral("AUTO_1"))};
    h.Tara_Auto = code(QStringLiteral("Tara_Auto"));
    h.Moneda = code(QStringLiteral("Moneda"));
    h.Natura_Tranz = code(QStringLiteral("Natura_Tranz"));
    h.ModPlata = code(QStringLiteral("ModPlata"));
    h.Fel_OP = code(QStringLiteral("Fel_OP"));
    h.Regim = code(QStringLiteral("Regim"));
    h.Regim_Aditional = text(QStringLiteral("Regim_Aditional"));
    h.Doc_Precedent = text(QStringLiteral("Doc_Precedent"));
    h.Doc_Anexat = {text(QStringLiteral("Doc_Anexat_0")), text(QStringLiteral("Doc_Anexat_1"))};
    return h;
}

QList<dcl::AttachedDocument> SadDeclarationWindow::documents() const
{
    // Brings a cell still being edited into the record set; without it the last entry would be
    // missing from the list.
    m_grid->commitEdits();
    QList<dcl::AttachedDocument> out;
    // Still null when setDocuments has not been called, which gives an empty list.
    if (!m_documents)
        return out;
    for (int row = 0; row < m_documents->rowCount(); ++row) {
        const auto cell = [&](int column) { return m_documents->value(row, column); };
        // A value that does not convert to a date directly is read again as typed text. A null
        // cell skips that step and gives an invalid date, the counterpart of the null that
        // setDocuments stores for one.
        QDate date = cell(3).toDate();
        if (!date.isValid() && !db::DbValue::isNull(cell(3)))
            date = dateAsTyped(cell(3).toString());
        out << dcl::AttachedDocument{cell(0).toString(), cell(1).toString(), cell(2).toString(), date};
    }
    return out;
}

bool SadDeclarationWindow::requiredFieldsFilled() const
{
    ui::RequiredFields required;
    // The rules name a box by its object name, and the label set while building the window is what
    // the message shows. All fields are checked before the single report, whose true result means
    // something is missing.
    for (const dcl::RequiredField& f : dcl::requiredSadFields(header(), m_export))
        required.check(f.text, ui::fieldLabel(findChild<QWidget*>(f.box)));
    return !required.report();
}

dcl::SadOptions SadDeclarationWindow::generationOptions()
{
    dcl::SadOptions o;
    const QLocale locale;
    o.separators.decimal = locale.decimalPoint().at(0);
    // The date separator of the locale's short date ("." when it has none of ". / -").
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    // The first separator in the pattern wins: "dd.MM.yyyy" gives a point, "yyyy-MM-dd" a hyphen.
    for (const QChar c : shortDate)
        if (c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('-')) {
            o.separators.date = c;
            break;
        }
    o.codePage = session().exchangeCodePage();
    o.today = dcl::sadToday();
    return o;
}

dcl::SadDestination SadDeclarationWindow::destination()
{
    return {session().AsyFolder, AppPaths::dataFolder()};
}

void SadDeclarationWindow::runGeneration(const std::function<dcl::SadWritten()>& generate)
{
    // The user has already been told what is missing, and the generator is not called.
    if (!requiredFieldsFilled())
        return;
    dcl::SadWritten written;
    try {
        // Declared inside the try block so that it is destroyed before a handler runs, and the
        // message boxes appear without the hourglass. The specific exception types are caught
        // before std::exception so that each keeps its own number and text.
        ui::WaitCursor wait;
        written = generate();
    } catch (const dcl::SadRefusal& refusal) {
        // Recognised by its text, which must match the refusal's wording exactly; it changes the
        // title and nothing else.
        const bool nothing = refusal.message() == QLatin1String("Nimic de generat");
        MessageBox::show(refusal.message(), nothing ? QStringLiteral("Mesaj") : MessageBox::titleError(),
                         MessageBox::Icon::Error);
        return;
    } catch (const dcl::SadWriteError& e) {
        MessageBox::show(QStringLiteral("EROARE: %1 : %2").arg(e.number()).arg(e.message()), MessageBox::titleError(),
                         MessageBox::Icon::Error);
        return;
    } catch (const db::DbError& e) {
        MessageBox::show(QStringLiteral("EROARE: %1 : %2").arg(e.nativeCode(), e.message()), MessageBox::titleError(),
                         MessageBox::Icon::Error);
        return;
    } catch (const std::exception& e) {
        // A general exception carries no number, so 0 keeps the form of the other messages.
        MessageBox::show(QStringLiteral("EROARE: 0 : %1").arg(QString::fromUtf8(e.what())), MessageBox::titleError(),
                         MessageBox::Icon::Error);
        return;
    }
    // A notice, not a stop: the success message with the path and the number of articles still
    // follows.
    if (written.placement.asyMissing)
        MessageBox::show(QStringLiteral("Nu exista Asycuda"), QStringLiteral("Mesaj"), MessageBox::Icon::Error);
    MessageBox::show(dcl::sadSuccessMessage(written.placement.path, written.articles, written.issues),
                     MessageBox::titleMessage(), MessageBox::Icon::Warning);
}

} // namespace tarvix
