#include "Frm_Lista_Iesiri.h"

#include "deliveries/logic/DeliveryListQuery.h"

#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/GridValueParser.h"
#include "widgets/Guarded.h"
#include "widgets/LayoutExtra.h"
#include "widgets/ListColumnOrder.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ReadOnlyList.h"
#include "widgets/RecordSetModel.h"
#include "widgets/ShowError.h"
#include "widgets/VbColor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace tarvix {

namespace {

const QString kListWindow = QStringLiteral("Frm_Lista_Iesiri");
const QString kListName = QStringLiteral("ListaIesiri");
constexpr quint32 kClosedRowText = 0x00FF0000; // blue
constexpr quint32 kOpenRowText = 0x00000000;

QLabel* listLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

ui::GridValueKind typingKindOf(db::RecordSetColumnKind kind)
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

} // namespace

Frm_Lista_Iesiri::Frm_Lista_Iesiri(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(kListWindow);
    setWindowTitle(
        QStringLiteral("Lista Iesirilor - Livrarilor   Materii Prime / Materiale / Produse Finite / Diverse marfuri"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    fitToScreen();
    setWindowState(windowState() | Qt::WindowMaximized);
}

Frm_Lista_Iesiri::~Frm_Lista_Iesiri()
{
    release();
}

void Frm_Lista_Iesiri::buildControls()
{
    resize(ui::twips(11880), ui::twips(8490));

    m_status = ui::placeTwips(listLabel(QString(), QStringLiteral("Label2"), this), 600, 120, 4200, 375);
    m_status->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: transparent; }").arg(ui::vbColor(0x00800080).name()));

    m_grid = ui::placeTwips(new ui::DataGrid(this), kListName, 600, 600, 9615, 6735);
    ui::ReadOnlyList(*m_grid, ui::ListTyping::Ignored);
    m_grid->setHeadingLines(2);
    m_grid->setFrozenColumnCount(2);
    m_grid->events().rowStyle = [this](int row) -> std::optional<ui::GridRowStyle> {
        if (!m_rows || row < 0 || row >= m_rows->rowCount())
            return std::nullopt;
        const QVariant closed = m_rows->value(row, m_rows->columnIndex(QStringLiteral("Validat")));
        ui::GridRowStyle style;
        style.foreColor = !closed.isNull() && closed.toInt() != 0 ? kClosedRowText : kOpenRowText;
        return style;
    };
    m_model = new ui::RecordSetModel(this);
    ui::BindGridToRecordSet(*m_grid, *m_model, [] { return AppState::instance().CommonConnection; });
    connect(m_grid, &ui::DataGrid::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (row != previousRow)
            showSelection();
    });
    connect(m_grid, &ui::DataGrid::headerClicked, this, &Frm_Lista_Iesiri::sortByColumn);

    const auto sortButton = [this](const QString& text, const QString& name, int left, int width) {
        auto* button = ui::placeTwips(new ui::CommandButton(text, this), name, left, 120, width, 375);
        button->setPlain(0x00C0FFC0, false);
        return button;
    };
    connect(sortButton(QStringLiteral("Revenire la Sortare dupa Document"), QStringLiteral("CmdSortDoc"), 4860, 2760),
            &QPushButton::clicked, this, &Frm_Lista_Iesiri::sortByDelivery);
    connect(sortButton(QStringLiteral("Revenire la Sortare dupa DV"), QStringLiteral("CmdSortDV"), 7680, 2535),
            &QPushButton::clicked, this, &Frm_Lista_Iesiri::sortByDeclaration);

    // The command column at the right edge, top to bottom.
    struct Command {
        const char* name;
        const char* caption;
        const char* tip;
        void (Frm_Lista_Iesiri::*run)();
        quint32 plainColour = 0; // a plain coloured button; 0: a toggle-style one
    };
    const Command commands[] = {
        {"CmdAdauga", "Adauga", "Adauga un document nou", &Frm_Lista_Iesiri::addDelivery},
        {"CmdModificare", "Modificare", "Modifica documentul selectat", &Frm_Lista_Iesiri::modifyDelivery},
        {"CmdVizualizare", "Vizualizare", nullptr, &Frm_Lista_Iesiri::viewDelivery},
        {"CmdFiltruAntet", "Filtru Consum", nullptr, &Frm_Lista_Iesiri::consumptionFilter, 0x00FFFFC0},
        {"CmdNecesar", "Generare Necesar", nullptr, &Frm_Lista_Iesiri::materialNeed, 0x00FFFFC0},
        {"CmdInchide", "Inchide Iesire", nullptr, &Frm_Lista_Iesiri::closingConsole, 0x008080FF},
        {"CmdDVNr", "Nr Decl. Vam.", nullptr, nullptr},
        {"CmdSAD", "Generare SAD", nullptr, nullptr},
        {"CmdRapoarte", "Rapoarte", nullptr, nullptr, 0x0080FF80},
        {"Cmd_Consum", "Modifica Consum", nullptr, &Frm_Lista_Iesiri::consumptionLines, 0x00C0FFFF},
        {"CmdDeschide", "Deschide", nullptr, &Frm_Lista_Iesiri::reopenDelivery, 0x00C0FFFF},
        {"CmdSterge", "Sterge", nullptr, &Frm_Lista_Iesiri::deleteDelivery, 0x008080FF},
        {"Cmd_Deseuri_IM4", "Deseuri -> IM4", nullptr, &Frm_Lista_Iesiri::wasteDelivery},
    };
    int top = 600;
    for (const Command& command : commands) {
        auto* button = ui::placeTwips(new ui::CommandButton(QString::fromLatin1(command.caption), this),
                                      QString::fromLatin1(command.name), 10320, top, 1500, 375);
        if (command.plainColour)
            button->setPlain(command.plainColour);
        if (command.tip)
            button->setToolTip(QString::fromLatin1(command.tip));
        if (command.run)
            connect(button, &QPushButton::clicked, this, command.run);
        else
            button->setEnabled(false); // its work comes with the discharge and the reports
        m_commandColumn << button;
        top += 435;
    }

    // The search row under the list.
    auto* searchLabel = ui::placeTwips(
        listLabel(QStringLiteral("Cautare in coloana :"), QStringLiteral("Label1_0"), this), 600, 7500, 2100, 255);
    m_field = ui::placeTwips(new QComboBox(this), QStringLiteral("Combo_Field"), 2760, 7440, 1995, 315);
    for (const deliveries::DeliveryListColumn& column : deliveries::deliveryListColumns())
        m_field->addItem(column.caption);
    m_field->setCurrentIndex(-1);
    auto* valueLabel = ui::placeTwips(listLabel(QStringLiteral("Expresie cautata :"), QStringLiteral("Label1_1"), this),
                                      4800, 7500, 1920, 255);
    valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value = ui::placeTwips(new QLineEdit(this), QStringLiteral("Txt_SearchValue"), 6780, 7440, 1455, 315);
    auto* find = ui::placeTwips(new ui::CommandButton(QStringLiteral("Cautare"), this), QStringLiteral("CmdCautare"),
                                8280, 7440, 975, 375);
    connect(find, &QPushButton::clicked, this, &Frm_Lista_Iesiri::search);
    auto* narrow = ui::placeTwips(new ui::CommandButton(QStringLiteral("Filtrare"), this), QStringLiteral("CmdFilter"),
                                  9300, 7440, 975, 375);
    connect(narrow, &QPushButton::clicked, this, &Frm_Lista_Iesiri::filter);
    m_searchRow = {searchLabel, m_field, valueLabel, m_value, find, narrow};
}

void Frm_Lista_Iesiri::fitToScreen()
{
    const AppState& state = AppState::instance();
    const ui::LayoutExtra extra{state.LayoutExtraWidth, state.LayoutExtraHeight};
    extra.grow(m_grid, Qt::Horizontal | Qt::Vertical);
    for (QWidget* control : m_searchRow)
        extra.shift({control}, Qt::Vertical);
    for (QWidget* control : m_commandColumn)
        extra.shift({control}, Qt::Horizontal);
    extra.grow(this, Qt::Horizontal | Qt::Vertical);
}

bool Frm_Lista_Iesiri::apply(const Request& request)
{
    m_filter = request.filter;
    m_lastMode = EditorMode::Modify;
    if (!openRows(deliveries::deliveryOrder(), true))
        return false;
    if (!m_orderRestored) {
        ui::LoadListColumnOrder(kListWindow, kListName, m_grid->horizontalHeader());
        m_orderRestored = true;
    }
    return true;
}

bool Frm_Lista_Iesiri::openRows(const QList<db::RecordSetSortKey>& order, bool reportFailure)
{
    const db::Database& firm = AppState::instance().FirmConnection;
    std::unique_ptr<db::RecordSet> rows;
    try {
        rows = db::RecordSet::open(firm, deliveries::deliveryListOptions(firm.dialect(), m_filter, order));
    } catch (const std::exception& e) {
        if (reportFailure)
            ui::showError(e, QStringLiteral("Lista iesirilor nu a putut fi citita.\r\n"), this);
        return false;
    }
    m_model->setRecordSet(rows.get());
    m_rows = std::move(rows);
    m_order = order;
    setUpColumns();
    showSelection();
    return true;
}

void Frm_Lista_Iesiri::setUpColumns()
{
    const QList<deliveries::DeliveryListColumn>& columns = deliveries::deliveryListColumns();
    for (int i = 0; i < columns.size() && i < m_grid->fieldCount(); ++i) {
        ui::GridColumn setup = m_grid->column(i);
        setup.caption = columns[i].caption;
        setup.widthTwips = columns[i].widthTwips;
        setup.alignment = columns[i].centred ? Qt::AlignHCenter : Qt::AlignLeft;
        setup.checkBox = columns[i].checkBox;
        setup.locked = true;
        if (columns[i].field.endsWith(QLatin1String("_Data")))
            setup.format = QStringLiteral("Short Date");
        m_grid->setColumn(i, setup);
    }
}

std::optional<deliveries::SelectedDelivery> Frm_Lista_Iesiri::selectedDelivery() const
{
    if (!m_rows)
        return std::nullopt;
    return deliveries::selectedDeliveryAt(*m_rows, m_rows->position());
}

void Frm_Lista_Iesiri::showSelection()
{
    if (!m_rows || m_rows->position() < 0 || m_rows->position() >= m_rows->rowCount())
        return;
    const QVariant date = m_rows->value(1);
    m_status->setText(QStringLiteral("Selectia curenta : ") + m_rows->value(0).toString() + QStringLiteral(" - ")
                      + QLocale().toString(date.toDate(), QLocale::ShortFormat));
}

bool Frm_Lista_Iesiri::requery()
{
    return readAgain(true);
}

bool Frm_Lista_Iesiri::requeryQuietly()
{
    return readAgain(false);
}

bool Frm_Lista_Iesiri::readAgain(bool reportFailure)
{
    const std::optional<deliveries::SelectedDelivery> current = selectedDelivery();
    if (!openRows(m_order, reportFailure))
        return false;
    if (current) {
        db::RecordSetCondition sameKey(QStringLiteral("Document_Numar"), db::RecordSetCondition::Op::Equal,
                                       current->key.Document_Numar);
        sameKey.andWhere(QStringLiteral("Document_Data"), db::RecordSetCondition::Op::Equal, current->key.Document_Data)
            .andWhere(QStringLiteral("Cod_Magazie_Sursa"), db::RecordSetCondition::Op::Equal,
                      current->key.Cod_Magazie_Sursa)
            .andWhere(QStringLiteral("Cod_Intrare_Sursa"), db::RecordSetCondition::Op::Equal,
                      current->key.Cod_Intrare_Sursa);
        ui::silently([&] { m_rows->findFirst(sameKey); });
    }
    showSelection();
    return true;
}

void Frm_Lista_Iesiri::sortByColumn(int column)
{
    const QList<deliveries::DeliveryListColumn>& columns = deliveries::deliveryListColumns();
    if (column < 0 || column >= columns.size())
        return;
    if (!openRows(deliveries::headingOrder(columns[column].field), false)) {
        ui::MessageBox::show(QStringLiteral("Eroare sortare"), QStringLiteral("Mesaj"), ui::MessageBox::Icon::Error);
        sortByDelivery();
    }
}

void Frm_Lista_Iesiri::sortByDelivery()
{
    openRows(deliveries::deliveryOrder(), true);
}

void Frm_Lista_Iesiri::sortByDeclaration()
{
    openRows(deliveries::declarationOrder(), true);
}

std::optional<db::RecordSetCondition> Frm_Lista_Iesiri::searchCondition()
{
    if (ui::CheckRequired(m_field->currentIndex() < 0 ? QVariant() : QVariant(m_field->currentText()),
                          QStringLiteral("Coloana de cautare"), ui::ShowRequiredMessage))
        return std::nullopt;
    if (ui::CheckRequired(m_value->text(), QStringLiteral("Expresie de cautare"), ui::ShowRequiredMessage))
        return std::nullopt;
    if (!m_rows)
        return std::nullopt;
    const int column = m_field->currentIndex();
    const QString field = deliveries::deliveryListColumns().at(column).field;
    const db::RecordSetColumnKind kind = m_rows->columns().at(m_rows->columnIndex(field)).kind;
    const std::optional<QVariant> typed = ui::GridValueParser::parse(m_value->text(), typingKindOf(kind), QLocale());
    if (!typed)
        return std::nullopt; // a value that does not suit the column changes nothing
    return deliveries::listSearchCondition(field, kind, *typed);
}

void Frm_Lista_Iesiri::search()
{
    const std::optional<db::RecordSetCondition> condition = searchCondition();
    if (!condition)
        return;
    ui::silently([&] { m_rows->findFirst(*condition); });
}

void Frm_Lista_Iesiri::filter()
{
    const std::optional<db::RecordSetCondition> condition = searchCondition();
    if (!condition)
        return;
    if (ui::silently([&] { m_rows->setFilter(*condition); }))
        m_status->setText(QStringLiteral("Inregistrari: ") + QString::number(m_rows->rowCount()));
}

void Frm_Lista_Iesiri::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Back from an editor that may have changed data: the rows are read again.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !m_rows || m_lastMode == EditorMode::View)
        return;
    // A read that keeps failing is told once, not at every activation its message gives back.
    if (m_activationFailed)
        m_activationFailed = !requeryQuietly();
    else
        m_activationFailed = !requery();
}

void Frm_Lista_Iesiri::release()
{
    if (m_model)
        m_model->setRecordSet(nullptr);
    m_rows.reset();
}

void Frm_Lista_Iesiri::closeEvent(QCloseEvent* event)
{
    ui::SaveListColumnOrder(kListWindow, kListName, m_grid->horizontalHeader());
    release();
    event->accept();
}

} // namespace tarvix
