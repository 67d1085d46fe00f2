#include "DischargeRegisterWindow.h"

#include "Frm_DVNumar.h"

#include "core/DisplayFormat.h"
#include "declarations/logic/ParcelRequest.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/DocumentList.h"
#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/ExcelExport.h"
#include "widgets/GridValueParser.h"
#include "widgets/ListColumnOrder.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/PrintGridPreview.h"
#include "widgets/ReadOnlyList.h"
#include "widgets/ResultSetBinding.h"
#include "widgets/ShowError.h"
#include "widgets/WaitCursor.h"
#include "widgets/WindowRegistry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace tarvix {

using ui::placeTwips;

void showDischargeError(const std::exception& e)
{
    QString number;
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&e))
        number = dbError->nativeCode();
    ui::MessageBox::show(QStringLiteral("Eroare: ") + number + QStringLiteral("\r\n") + ui::errorText(e), QString(),
                         ui::MessageBox::Icon::None);
}

DischargeRegisterWindow::DischargeRegisterWindow(const QString& windowName, const QString& listName,
                                                 const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_windowName(windowName),
      m_listName(listName)
{
    setObjectName(windowName);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    const AppState& state = session();
    m_extra = ui::LayoutExtra{state.LayoutExtraWidth, state.LayoutExtraHeight};
    resize(ui::twips(12000), ui::twips(8400));

    QFont bold = font();
    bold.setBold(true);
    m_message = placeTwips(new QLabel(this), QStringLiteral("Lbl_Mesaj"), 120, 60, 6000, 255);
    m_message->setFont(bold);
    m_message->setStyleSheet(QStringLiteral("color: #0000FF;"));
    m_loadTime = placeTwips(new QLabel(this), QStringLiteral("Label2"), 6300, 60, 3900, 255);
    m_loadTime->setStyleSheet(QStringLiteral("color: #0000C0; background: white;"));
    m_list = placeTwips(new ui::DataGrid(this), listName, 120, 360, 10095, 6975);
    ui::ReadOnlyList(*m_list);
    m_list->setHeadingsBold(true);
    m_list->setHeadingAlignment(Qt::AlignCenter);
    m_list->setHeadingLines(2);
    m_list->setAlternatingRowColours(true);
    m_list->setFooterVisible(true);
    m_list->events().rowStyle = [this](int row) { return rowStyle(row); };
    connect(m_list, &ui::DataGrid::headerClicked, this, &DischargeRegisterWindow::sortByColumn);
}

void DischargeRegisterWindow::finishLayout(const QList<QWidget*>& commands)
{
    int top = 360;
    for (QWidget* command : commands) {
        command->setParent(this);
        placeTwips(command, command->objectName(), 10320, top, 1560, 375);
        top += 435;
    }
    auto* columnLabel = placeTwips(new QLabel(QStringLiteral("Coloana :"), this), QStringLiteral("Label1_0"), 120,
                                   7500, 900, 255);
    m_field = placeTwips(new QComboBox(this), QStringLiteral("Combo_Field"), 1080, 7440, 2200, 315);
    auto* valueLabel = placeTwips(new QLabel(QStringLiteral("Expresie :"), this), QStringLiteral("Label1_1"), 3360,
                                  7500, 900, 255);
    valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value = placeTwips(new QLineEdit(this), QStringLiteral("Txt_SearchValue"), 4320, 7440, 1800, 315);
    auto* find = placeTwips(new ui::CommandButton(QStringLiteral("Cautare"), this), QStringLiteral("CmdCautare"), 6240,
                            7440, 1000, 375);
    find->setToolTip(QStringLiteral("Cauta valoarea respectiva"));
    auto* narrow = placeTwips(new ui::CommandButton(QStringLiteral("Filtrare"), this), QStringLiteral("CmdFilter"),
                              7320, 7440, 1000, 375);
    narrow->setToolTip(QStringLiteral("Filtreaza si afiseaza doar inregistrarile respective"));
    auto* all = placeTwips(new ui::CommandButton(QStringLiteral("Revine la aranjarea initiala"), this),
                           QStringLiteral("CmdToate"), 8400, 7440, 2600, 375);
    connect(find, &QPushButton::clicked, this, &DischargeRegisterWindow::search);
    connect(narrow, &QPushButton::clicked, this, &DischargeRegisterWindow::filter);
    connect(all, &QPushButton::clicked, this, &DischargeRegisterWindow::resetArrangement);
    m_extra.grow(m_list, Qt::Horizontal | Qt::Vertical);
    for (QWidget* w : {static_cast<QWidget*>(columnLabel), static_cast<QWidget*>(m_field),
                       static_cast<QWidget*>(valueLabel), static_cast<QWidget*>(m_value), static_cast<QWidget*>(find),
                       static_cast<QWidget*>(narrow), static_cast<QWidget*>(all)})
        m_extra.shift({w}, Qt::Vertical);
    for (QWidget* command : commands)
        m_extra.shift({command}, Qt::Horizontal);
    m_extra.grow(this, Qt::Horizontal | Qt::Vertical);
    setWindowState(windowState() | Qt::WindowMaximized);
}

bool DischargeRegisterWindow::requery()
{
    QElapsedTimer timer;
    timer.start();
    ui::WaitCursor wait;
    db::ResultSet rows;
    try {
        rows = readRows(firmDatabase());
    } catch (const std::exception& e) {
        showDischargeError(e);
        return false;
    }
    const std::optional<db::DeclarationKey> current = currentDeclaration();
    m_view = discharge::RegisterView(std::move(rows));
    m_sortColumn = -1;
    showRows(QString());
    // The declaration that was current stays current.
    for (int r = 0; current && r < m_view.shown().rowCount(); ++r)
        if (m_view.shown().value(r, QStringLiteral("DV_Numar")).toString() == current->DV_Numar
            && db::DbValue::toDate(m_view.shown().value(r, QStringLiteral("DV_Data"))) == current->DV_Data
            && m_view.shown().value(r, QStringLiteral("Cod_Vama")).toString() == current->Cod_Vama) {
            m_list->setCurrentCell(r, 0);
            break;
        }
    setUpColumns();
    if (!m_orderLoaded) {
        ui::LoadListColumnOrder(m_windowName, m_listName, m_list->horizontalHeader());
        m_orderLoaded = true;
    }
    const double seconds = double(timer.elapsed()) / 1000.0;
    // Always a number, however short the time: "0.00" rather than "#.##", which writes "." alone.
    m_loadTime->setText(QStringLiteral("Lista incarcata in : ") + DisplayFormat::format(seconds, QStringLiteral("0.00"), QLocale())
                        + QStringLiteral(" secunde"));
    return true;
}

void DischargeRegisterWindow::showRows(const QString& message)
{
    ui::BindGridToResultSet(*m_list, m_view.shown());
    const QString count = QString::number(m_view.shown().rowCount());
    m_message->setText(message.isEmpty() ? QStringLiteral("Inregistrari: ") + count
                                         : message + QStringLiteral("  -  Inregistrari: ") + count);
}

void DischargeRegisterWindow::setUpColumns()
{
    const QList<ColumnSetup> setup = columnSetup();
    m_field->clear();
    for (int c = 0; c < m_view.all().fieldCount(); ++c) {
        ui::GridColumn column;
        if (c < setup.size()) {
            const ColumnSetup& s = setup.at(c);
            column.caption = s.caption;
            column.widthTwips = s.widthTwips;
            column.alignment = s.alignment;
            column.format = s.format;
            column.checkBox = s.checkBox;
            column.hidden = s.hidden;
        }
        column.locked = true;
        m_list->setColumn(c, column);
        m_field->addItem(column.caption.isEmpty() ? m_view.all().fieldName(c) : column.caption);
    }
    m_field->setCurrentIndex(-1);
}

QVariant DischargeRegisterWindow::currentValue(const QString& field) const
{
    const int row = m_list->currentRecord();
    const int column = m_view.shown().indexOf(field);
    if (row < 0 || row >= m_view.shown().rowCount() || column < 0)
        return {};
    return m_view.shown().value(row, column);
}

std::optional<db::DeclarationKey> DischargeRegisterWindow::currentDeclaration() const
{
    const QVariant number = currentValue(QStringLiteral("DV_Numar"));
    if (db::DbValue::isNull(number))
        return std::nullopt;
    return db::DeclarationKey{number.toString(), db::DbValue::toDate(currentValue(QStringLiteral("DV_Data"))),
                              currentValue(QStringLiteral("Cod_Vama")).toString()};
}

reports::PickerRowSource DischargeRegisterWindow::currentRowSource()
{
    const QPointer<DischargeRegisterWindow> self(this);
    return [self]() -> std::optional<reports::PickerRow> {
        if (!self)
            return std::nullopt;
        const int row = self->m_list->currentRecord();
        const db::ResultSet& rows = self->m_view.shown();
        if (row < 0 || row >= rows.rowCount())
            return std::nullopt;
        return reports::PickerRow{rows.fields(), rows.row(row)};
    };
}

ui::CommandButton* DischargeRegisterWindow::command(const QString& name, const QString& caption, quint32 colour)
{
    auto* button = new ui::CommandButton(caption);
    button->setObjectName(name);
    button->setPlain(colour);
    return button;
}

std::optional<db::DeclarationKey> DischargeRegisterWindow::requireDeclaration() const
{
    const std::optional<db::DeclarationKey> key = currentDeclaration();
    if (!key || ui::CheckRequired(key->DV_Numar, QString(), 0)) {
        ui::MessageBox::show(QStringLiteral("Selectati un document"), QStringLiteral("MESAJ"),
                             ui::MessageBox::Icon::Error);
        return std::nullopt;
    }
    return key;
}

void DischargeRegisterWindow::openParcel(bool fromImports)
{
    const QVariant office = currentValue(QStringLiteral("Cod_Vama"));
    const QVariant date = currentValue(QStringLiteral("DV_Data"));
    const QVariant number = currentValue(QStringLiteral("DV_Numar"));
    // Each missing value is named by its column's heading in the list.
    const auto heading = [this](const QString& field) {
        const int column = m_view.shown().indexOf(field);
        return column < 0 ? QString() : m_list->caption(column);
    };
    ui::RequiredFields required;
    required.check(office, heading(QStringLiteral("Cod_Vama")))
        .check(date, heading(QStringLiteral("DV_Data")))
        .check(number, heading(QStringLiteral("DV_Numar")));
    if (required.report())
        return;
    declarations::ParcelRequest request;
    request.fromImports = fromImports;
    request.declaration = db::DeclarationKey{number.toString(), db::DbValue::toDate(date), office.toString()};
    if (fromImports)
        request.refundOnDischarge = currentValue(QStringLiteral("Se_Restituie_La_Lichidare"));
    ui::WindowRegistry::instance().execModal(request);
}

void DischargeRegisterWindow::openRegistration(const db::DeclarationKey& key, bool dvot)
{
    DeclarationNumberingRequest request;
    request.use = dvot ? DeclarationNumberingRequest::Use::DvotRegistration
                       : DeclarationNumberingRequest::Use::DveRegistration;
    request.declaration = key;
    request.number = currentValue(QStringLiteral("Numar_Inreg_BV")).toString();
    request.date = db::DbValue::toDate(currentValue(QStringLiteral("Data_Inreg_BV")));
    openNumberingDialog(request);
    requery();
}

std::optional<db::RecordSetCondition> DischargeRegisterWindow::typedCondition(QString* criterion)
{
    if (ui::CheckRequired(m_field->currentIndex() < 0 ? QString() : m_field->currentText(),
                          QStringLiteral("Coloana de cautare"), ui::ShowRequiredMessage))
        return std::nullopt;
    if (ui::CheckRequired(m_value->text(), QStringLiteral("Expresie de cautare"), ui::ShowRequiredMessage))
        return std::nullopt;
    const int column = m_field->currentIndex();
    const QString field = m_view.all().fieldName(column);
    const db::RecordSetColumnKind kind = m_view.kindOf(column);
    QVariant typed = m_value->text();
    using Kind = db::RecordSetColumnKind;
    if (kind == Kind::Integer || kind == Kind::Decimal || kind == Kind::Real) {
        const auto number = ui::GridValueParser::parse(m_value->text(), ui::GridValueKind::Number, QLocale());
        typed = number ? *number : QVariant();
    } else if (kind == Kind::Date || kind == Kind::DateTime) {
        const auto date = ui::GridValueParser::parse(m_value->text(), ui::GridValueKind::Date, QLocale());
        typed = date ? *date : QVariant();
    }
    *criterion = discharge::RegisterView::columnCriterion(field, kind, m_value->text());
    return db::listSearchCondition(field, kind, typed);
}

void DischargeRegisterWindow::search()
{
    QString criterion;
    const std::optional<db::RecordSetCondition> condition = typedCondition(&criterion);
    if (!condition)
        return;
    try {
        if (const std::optional<int> row = m_view.find(*condition, 0))
            m_list->setCurrentCell(*row, std::max(0, m_list->currentField()));
    } catch (const std::exception&) {
        // A criterion the rows cannot take finds nothing.
    }
}

void DischargeRegisterWindow::filter()
{
    QString criterion;
    const std::optional<db::RecordSetCondition> condition = typedCondition(&criterion);
    if (!condition && (m_field->currentIndex() < 0 || m_value->text().trimmed().isEmpty()))
        return;
    try {
        if (condition)
            m_view.setFilter(*condition, criterion);
    } catch (const std::exception&) {
        // The filter in force stays.
    }
    showRows(QString());
}

void DischargeRegisterWindow::resetArrangement()
{
    m_view.reset();
    m_sortColumn = -1;
    m_field->setCurrentIndex(-1);
    showRows(QString());
}

void DischargeRegisterWindow::sortByColumn(int column)
{
    if (column < 0 || column >= m_view.all().fieldCount())
        return;
    m_sortDescending = column == m_sortColumn && !m_sortDescending;
    m_sortColumn = column;
    m_view.sortBy(m_view.all().fieldName(column), m_sortDescending);
    ui::BindGridToResultSet(*m_list, m_view.shown());
}

void DischargeRegisterWindow::exportToExcel()
{
    ui::ExportToExcel(m_view.all(), this, m_windowName);
}

QString DischargeRegisterWindow::printHeader(const QDate& today) const
{
    QString header = printTitle() + DisplayFormat::shortDate(today);
    if (m_view.filtered())
        header += QStringLiteral("   Filtru: ") + m_view.criterion();
    return header + QStringLiteral("  ") + m_message->text();
}

void DischargeRegisterWindow::printList()
{
    const QList<int> hidden = columnsHiddenForPrint();
    for (int c : hidden)
        m_list->setFieldHidden(c, true);
    const AppState& state = session();
    ui::PrintGridOptions options;
    options.windowCaption = windowTitle();
    options.pageHeader = printHeader(QDate::currentDate());
    options.orientation = printOrientation();
    options.topMarginTwips = 400;
    options.bottomMarginTwips = 400;
    options.zoomPercent = 68;
    options.footerTabs = printFooterTabs();
    options.userName = state.LoginUserName;
    options.vendorFirmName = state.VendorFirmName;
    options.vendorPhone = state.VendorPhone;
    ui::PrintGridPreview(*m_list, options, this);
    const QList<ColumnSetup> setup = columnSetup();
    for (int c : hidden)
        m_list->setFieldHidden(c, c < setup.size() && setup.at(c).hidden);
}

std::optional<ui::GridRowStyle> DischargeRegisterWindow::rowStyle(int) const
{
    return std::nullopt;
}

void DischargeRegisterWindow::closeEvent(QCloseEvent* event)
{
    ui::SaveListColumnOrder(m_windowName, m_listName, m_list->horizontalHeader());
    QWidget::closeEvent(event);
}

} // namespace tarvix
