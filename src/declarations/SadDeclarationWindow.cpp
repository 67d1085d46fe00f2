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
    const char* name;
    db::ResultSet (*read)(const db::Database& common);
    const char* codeCaption;
};

db::ResultSet sadCommonList(lookup::CodeList list, const db::Database& common)
{
    return lookup::readCodeList(list, FirmWindow::firmDatabase(), common);
}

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

const QStringList kDocumentFields = {QStringLiteral("Doc_Cod"), QStringLiteral("Doc_Descriere"),
                                     QStringLiteral("Doc_Numar"), QStringLiteral("Doc_Data")};

// Selects a box's whole text when it receives the focus.
class SelectOnFocus : public QObject {
public:
    using QObject::QObject;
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
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildHeader();
    buildDocumentsGrid();
}

SadDeclarationWindow::~SadDeclarationWindow() = default;

QLineEdit* SadDeclarationWindow::addBox(QGridLayout* layout, int row, int column, const QString& name, int maxLength,
                                        const QString& caption)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(edit);
        layout->addWidget(label, row, column);
    }
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    layout->addWidget(edit, row, column + 1);
    return edit;
}

ui::LookupCombo* SadDeclarationWindow::addCombo(QGridLayout* layout, int row, int column, const QString& name,
                                                const QString& caption)
{
    auto* c = new ui::LookupCombo(this);
    c->setObjectName(name);
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(c);
        layout->addWidget(label, row, column);
    }
    layout->addWidget(c, row, column + 1);
    return c;
}

void SadDeclarationWindow::buildHeader()
{
    auto* main = new QHBoxLayout(this);
    auto* left = new QGridLayout;
    m_right = new QGridLayout;
    main->addLayout(left, 1);
    main->addLayout(m_right, 1);
    const QString cf = m_export ? QStringLiteral("CF_Exportator") : QStringLiteral("CF_Destinatar");

    int row = 0;
    QLineEdit* sadFile = addBox(left, row, 0, QStringLiteral("SadFile"), 8, QStringLiteral("Nume stocare fisier :"));
    left->addWidget(new QLabel(QStringLiteral(" .SAD"), this), row++, 2);
    QList<QWidget*> exporter, consignee, financial;
    left->addWidget(new QLabel(QStringLiteral("Expeditor / Exportator"), this), row, 0);
    if (m_export)
        addBox(left, row, 1, cf, 0);
    ++row;
    for (int i = 0; i < 5; ++i)
        exporter << addBox(left, row++, 0, QStringLiteral("Exportator_%1").arg(i), 35);
    left->addWidget(new QLabel(QStringLiteral("Destinatar"), this), row, 0);
    if (!m_export)
        addBox(left, row, 1, cf, 0);
    ++row;
    for (int i = 0; i < 5; ++i)
        consignee << addBox(left, row++, 0, QStringLiteral("Destinatar_%1").arg(i), 35);
    QLineEdit* declarant = addBox(left, row++, 0, QStringLiteral("Cod_declarant"), 25, QStringLiteral("Declarant / Reprezentant"));
    auto* declarantName = new QLabel(this);
    declarantName->setObjectName(QStringLiteral("Declarant_0"));
    declarantName->setFrameShape(QFrame::Box);
    left->addWidget(declarantName, row++, 1);
    left->addWidget(new QLabel(QStringLiteral("Responsabil financiar"), this), row++, 0);
    for (int i = 0; i < 3; ++i)
        financial << addBox(left, row++, 0, QStringLiteral("Financiar_%1").arg(i), 35);

    auto* marks = new QGroupBox(QStringLiteral("Rubrica 31: Marci si numere (prima casuta)"), this);
    auto* marksLayout = new QVBoxLayout(marks);
    const QStringList marksTexts = {QStringLiteral("DIN   [Nr colete]   COLETE"),
                                    QStringLiteral("[Nr colete]   ; daca nu exista   [Cantitate] "),
                                    QStringLiteral("[Cantitate]  + [UM]"), QStringLiteral("FARA MARCI")};
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(marksTexts.at(i), marks);
        option->setObjectName(QStringLiteral("MARCI%1").arg(i + 1));
        marksLayout->addWidget(option);
        m_marks << option;
    }
    left->addWidget(marks, row++, 0, 1, 3);
    m_generate = new ui::CommandButton(QStringLiteral("Genereaza fisier SAD"), this);
    m_generate->setObjectName(QStringLiteral("Cmd_Genereaza_SAD"));
    left->addWidget(m_generate, row++, 0, 1, 3);
    left->setRowStretch(row, 1);

    int r = 0;
    QLineEdit* reference = addBox(m_right, r++, 0, QStringLiteral("Nr_Referinta"), 10, QStringLiteral("Nr referinta"));
    QList<QWidget*> codes;
    codes << addCombo(m_right, r++, 0, QStringLiteral("Tara_Tranzactie"), QStringLiteral("Tara tranz"));
    codes << addCombo(m_right, r++, 0, QStringLiteral("Tara_Export"),
                      m_export ? QStringLiteral("Tara dest") : QStringLiteral("Tara export"));
    codes << addCombo(m_right, r++, 0, QStringLiteral("Cod_Judet"), QStringLiteral("Cod Judet"));
    codes << addCombo(m_right, r++, 0, QStringLiteral("Vama_intrare"),
                      m_export ? QStringLiteral("Vama Iesire") : QStringLiteral("Vama Intrare"));
    codes << addCombo(m_right, r, 0, QStringLiteral("Cond_Livrare"), QStringLiteral("Cond livrare"));
    QLineEdit* place = addBox(m_right, r++, 1, QStringLiteral("Loc_Livrare"), 27);
    QLineEdit* auto0 = addBox(m_right, r++, 0, QStringLiteral("AUTO_0"), 27, QStringLiteral("AUTO"));
    QLineEdit* auto1 = addBox(m_right, r, 0, QStringLiteral("AUTO_1"), 27);
    QWidget* countryOfVehicle = addCombo(m_right, r++, 1, QStringLiteral("Tara_Auto"), QString());
    QList<QWidget*> money;
    money << addCombo(m_right, r++, 0, QStringLiteral("Moneda"), QStringLiteral("Moneda"));
    money << addCombo(m_right, r++, 0, QStringLiteral("Natura_Tranz"), QStringLiteral("Nat Tranz"));
    money << addCombo(m_right, r++, 0, QStringLiteral("ModPlata"), QStringLiteral("Modalitate Plata"));
    money << addCombo(m_right, r++, 0, QStringLiteral("Fel_OP"), QStringLiteral("Fel operatiune"));
    money << addCombo(m_right, r, 0, QStringLiteral("Regim"), QStringLiteral("Regim + aditional"));
    QLineEdit* additional = addBox(m_right, r++, 1, QStringLiteral("Regim_Aditional"), 3);
    additional->setText(QStringLiteral("000"));
    QLineEdit* previous = addBox(m_right, r++, 0, QStringLiteral("Doc_Precedent"), 35,
                                 QStringLiteral("Rubrica 40 (Dec sumara.Doc precedent)"));
    QLineEdit* attached0 =
        addBox(m_right, r++, 0, QStringLiteral("Doc_Anexat_0"), 35, QStringLiteral("Rubrica 44 (documente anexate)"));
    QLineEdit* attached1 = addBox(m_right, r++, 0, QStringLiteral("Doc_Anexat_1"), 19);
    m_right->addWidget(new QLabel(QStringLiteral("LISTA DE DOCUMENTE ATASATE"), this), r++, 0, 1, 3);
    auto* message = new QLabel(this);
    message->setObjectName(QStringLiteral("LblMesaj"));
    m_right->addWidget(message, 99, 0, 1, 3);

    // A box without a label of its own is named, in messages, after the label it stands under.
    const auto nameRows = [](const QList<QWidget*>& boxes, const QString& group) {
        for (int i = 0; i < boxes.size(); ++i)
            ui::setFieldLabel(boxes.at(i), QStringLiteral("%1 (rand %2)").arg(group).arg(i + 1));
    };
    nameRows(exporter, QStringLiteral("Expeditor / Exportator"));
    nameRows(consignee, QStringLiteral("Destinatar"));
    nameRows(financial, QStringLiteral("Responsabil financiar"));
    ui::setFieldLabel(box(cf), m_export ? QStringLiteral("Expeditor / Exportator - cod fiscal")
                                        : QStringLiteral("Destinatar - cod fiscal"));
    ui::setFieldLabel(place, QStringLiteral("Cond livrare - loc"));
    ui::setFieldLabel(auto0, QStringLiteral("AUTO (rand 1)"));
    ui::setFieldLabel(auto1, QStringLiteral("AUTO (rand 2)"));
    ui::setFieldLabel(countryOfVehicle, QStringLiteral("AUTO - tara"));
    ui::setFieldLabel(additional, QStringLiteral("Regim + aditional - cod aditional"));
    ui::setFieldLabel(attached1, QStringLiteral("Rubrica 44 (documente anexate) - rand 2"));

    // The tab order, which Enter follows.
    m_tabOrder << sadFile << exporter;
    if (m_export)
        m_tabOrder << box(cf);
    if (!m_export)
        m_tabOrder << box(cf);
    m_tabOrder << consignee << declarant << financial << reference << codes << place << auto0 << auto1
               << countryOfVehicle << money << additional << previous << attached0 << attached1 << m_generate;
    for (int i = 1; i < m_tabOrder.size(); ++i)
        setTabOrder(m_tabOrder.at(i - 1), m_tabOrder.at(i));
    QList<QWidget*> enterFields = m_tabOrder;
    enterFields.removeAll(m_generate);
    ui::EnterMovesFocus(this, enterFields);
    auto* selectAll = new SelectOnFocus(this);
    for (QWidget* w : enterFields)
        if (qobject_cast<QLineEdit*>(w) || w->objectName() == QLatin1String("Cod_Judet"))
            w->installEventFilter(selectAll);
    for (const ComboList& list : comboLists()) {
        ui::LookupCombo* c = combo(QLatin1String(list.name));
        c->setColumns({QString::fromLatin1(list.codeCaption), QStringLiteral("DESCRIERE")}, {800, 4000});
        c->setListField(0);
        c->setBoundField(0);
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
    m_documentKindsModel = new ui::ResultSetModel(this);
    ui::GridEvents& events = m_grid->events();
    // A row needs its code, description and reference; the date may stay empty.
    events.beforeRowUpdate = [this](int row) {
        const QStringList captions = {QStringLiteral("COD"), QStringLiteral("DESCRIERE"), QStringLiteral("REFERINTA")};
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
    if (documents.isEmpty())
        rows.appendRow({QString(), QString(), QString(), QDate()});
    std::unique_ptr<db::RecordSet> copy = db::MakeUpdatableCopy(rows);
    if (documents.isEmpty()) {
        copy->moveTo(0);
        copy->deleteCurrent();
    }
    if (!m_documentsModel) {
        m_documentsModel = new ui::RecordSetModel(copy.get(), this);
        ui::BindGridToRecordSet(*m_grid, *m_documentsModel, [] { return FirmWindow::commonDatabase(); });
        // A code taken from the drop-down brings its description.
        connect(m_documentsModel, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                    if (topLeft.column() > 0)
                        return;
                    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
                        const QString code = m_documentsModel->index(row, 0).data(Qt::EditRole).toString().toUpper();
                        for (int i = 0; i < m_documentKinds.rowCount(); ++i) {
                            const QModelIndex description = m_documentsModel->index(row, 1);
                            if (m_documentKinds.value(i, 0).toString().toUpper() == code
                                && description.data(Qt::EditRole) != m_documentKinds.value(i, 1))
                                m_documentsModel->setData(description, m_documentKinds.value(i, 1), Qt::EditRole);
                        }
                    }
                });
    } else {
        m_documentsModel->setRecordSet(copy.get());
    }
    m_documents = std::move(copy);
    const QStringList captions = {QStringLiteral("COD"), QStringLiteral("DESCRIERE"), QStringLiteral("REFERINTA"),
                                  QStringLiteral("DATA")};
    const QList<int> widths = {1000, 2500, 1500, 1200};
    for (int column = 0; column < 4; ++column) {
        ui::GridColumn c;
        c.caption = captions.at(column);
        c.widthTwips = widths.at(column);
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
        m_documentKinds = db::ResultSet({QStringLiteral("DOC_COD"), QStringLiteral("DOC_DESC")});
    }
    m_documentKindsModel->setResultSet(m_documentKinds);
}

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
    QLineEdit* b = box(name);
    b->setText(text.left(b->maxLength()));
}

void SadDeclarationWindow::setCombo(const QString& name, const QString& code)
{
    combo(name)->setValue(code.isEmpty() ? QVariant() : QVariant(code));
}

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
    findChild<QLabel*>(QStringLiteral("Declarant_0"))->setText(dcl::sadPreset(state.CurrentFirmDeclarantName, xxx));
    setBox(QStringLiteral("Financiar_0"), state.CurrentFirmName);
    setBox(QStringLiteral("Financiar_1"), QStringLiteral("Banca: ") + dcl::sadPreset(bank, xxx));
    setBox(QStringLiteral("Financiar_2"), QStringLiteral("Cont: ") + dcl::sadPreset(account, xxx));
}

db::ResultSet SadDeclarationWindow::headerRowOf(const std::function<db::ResultSet()>& read)
{
    try {
        return read();
    } catch (const std::exception&) {
        return {};
    }
}

QVariant SadDeclarationWindow::headerValue(const db::ResultSet& header, const char* column)
{
    return header.isEmpty() ? QVariant() : header.value(0, QLatin1String(column));
}

void SadDeclarationWindow::setMarks(dcl::SadMarks marks)
{
    m_marks.at(int(marks) - 1)->setChecked(true);
}

dcl::SadMarks SadDeclarationWindow::marks() const
{
    for (int i = 0; i < m_marks.size(); ++i)
        if (m_marks.at(i)->isChecked())
            return dcl::SadMarks(i + 1);
    return dcl::SadMarks::DinColete;
}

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
    m_grid->commitEdits();
    QList<dcl::AttachedDocument> out;
    if (!m_documents)
        return out;
    for (int row = 0; row < m_documents->rowCount(); ++row) {
        const auto cell = [&](int column) { return m_documents->value(row, column); };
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
    if (!requiredFieldsFilled())
        return;
    dcl::SadWritten written;
    try {
        ui::WaitCursor wait;
        written = generate();
    } catch (const dcl::SadRefusal& refusal) {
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
        MessageBox::show(QStringLiteral("EROARE: 0 : %1").arg(QString::fromUtf8(e.what())), MessageBox::titleError(),
                         MessageBox::Icon::Error);
        return;
    }
    if (written.placement.asyMissing)
        MessageBox::show(QStringLiteral("Nu exista Asycuda"), QStringLiteral("Mesaj"), MessageBox::Icon::Error);
    MessageBox::show(dcl::sadSuccessMessage(written.placement.path, written.articles, written.issues),
                     MessageBox::titleMessage(), MessageBox::Icon::Warning);
}

} // namespace tarvix
