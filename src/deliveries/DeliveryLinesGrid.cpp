#include "DeliveryLinesGrid.h"

#include "DeliveryHeaderPanel.h"

#include "deliveries/logic/DeliveryColumns.h"
#include "deliveries/logic/ConsumptionPreparation.h"
#include "deliveries/logic/DeliveryLineRules.h"
#include "lookup/LookupCellCode.h"
#include "lookup/logic/LookupRequest.h"

#include "database/Dialect.h"
#include "database/RecordSet.h"
#include "database/procedures/ProcedureRegistry.h"
#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/DataGrid.h"
#include "widgets/DocumentLinesGrid.h"
#include "widgets/GridColours.h"
#include "widgets/Guarded.h"
#include "widgets/MessageBox.h"
#include "widgets/RecordSetModel.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>

namespace tarvix {

namespace {

using L = deliveries::DeliveryLine::Column;

const char* const kDeliveryQuantityFormat = "##,##0.0000";
const char* const kDeliveryPriceFormat = "##,##0.000000";

// The shown columns of the lines grid; every other column is hidden and locked.
const ui::LinesGridColumn kLineColumns[] = {
    {L::Pozitia, "Poz.", 500, Qt::AlignHCenter, nullptr, false},
    {L::Comanda, "Comanda", 1700, Qt::AlignLeft, nullptr, false},
    {L::CodMaPf, "Cod PF / Material", 1800, Qt::AlignLeft, nullptr, false},
    {L::TaraOrigine, "Tara", 600, Qt::AlignLeft, nullptr, false},
    {L::Preferinte, "Pref", 500, Qt::AlignLeft, nullptr, true},
    {L::CodVamal, "Cod Vamal", 1400, Qt::AlignLeft, nullptr, false},
    {L::Denumire, "Denumire", 2000, Qt::AlignLeft, nullptr, false},
    {L::CantitateSupl, "Cantitate", 1500, Qt::AlignRight, kDeliveryQuantityFormat, false},
    {L::UmSupl, "UM", 800, Qt::AlignLeft, nullptr, false},
    {L::PretUnitar, "Pret Unitar", 1500, Qt::AlignRight, kDeliveryPriceFormat, false},
    {L::ValoareValuta, "Valoare Valuta", 1500, Qt::AlignRight, kDeliveryQuantityFormat, false},
    {L::Denumire1, "Denumire straina", 2000, Qt::AlignLeft, nullptr, false},
};

bool lineValueMissing(const QVariant& value)
{
    return ui::CheckRequired(value, QString(), ui::NoRequiredMessage);
}

std::optional<Decimal> lineNumber(const QVariant& value)
{
    if (lineValueMissing(value))
        return std::nullopt;
    return Decimal::fromVariant(value);
}

bool headerTicked(const DeliveryHeaderPanel& header, const char* name)
{
    const QCheckBox* box = header.check(QString::fromLatin1(name));
    return box && box->isChecked();
}

lookup::LookupRequest codeListRequest(const db::Dialect& dialect, const QString& table, const QString& code,
                                      const QString& description, int column, const QString& typed, bool narrowed)
{
    lookup::LookupRequest r;
    r.sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(code, description, table);
    if (narrowed) {
        r.sql += QStringLiteral(" WHERE ") + lookup::codeEquals(dialect, code);
        r.params = {typed};
    }
    r.sql += QStringLiteral(" ORDER BY ") + code;
    r.pairs = {{column, 0}};
    return r;
}

// The article of a line: a finished product when the delivery yields them; otherwise a stock
// article, of any regime when the firm's own goods are consumed, else of the regime the
// delivery's regime takes (3151: entries under 5100; a code ending in 00 sets no regime, its
// closing takes stock outside any suspensive operation).
lookup::LookupRequest deliveryArticleRequest(const db::Dialect& dialect, const DeliveryHeaderPanel& header,
                                             const QString& typed, bool narrowed)
{
    lookup::LookupRequest r;
    r.onFirmDatabase = true;
    QStringList conditions;
    if (headerTicked(header, "GEN_Check_PF")) {
        r.sql = QStringLiteral("SELECT Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Denumire_EN FROM MA_PF");
        conditions << QStringLiteral("Grupa = 'PF'");
    } else {
        r.sql = QStringLiteral("SELECT Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Denumire_EN, Stoc_Disponibil, Regim "
                               "FROM MA_PF_Stoc");
        QStringList regimes;
        if (!headerTicked(header, "OP_Check_Consum_RO"))
            ui::silently(
                [&] { regimes = deliveries::stockRegimesOf(AppState::instance().CommonConnection, header.regime()); });
        if (!regimes.isEmpty()) {
            conditions
                << QStringLiteral("Regim IN (%1)").arg(QStringList(regimes.size(), QStringLiteral("?")).join(u", "));
            for (const QString& regime : regimes)
                r.params << regime;
        }
    }
    if (narrowed) {
        conditions << lookup::codeEquals(dialect, QStringLiteral("Cod_MA_PF"));
        r.params << typed;
    }
    if (!conditions.isEmpty())
        r.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    r.sql += QStringLiteral(" ORDER BY Cod_MA_PF");
    r.pairs = {{L::CodMaPf, 0}, {L::Denumire, 1}, {L::UmSupl, 2}, {L::CodVamal, 3}, {L::Um, 2}, {L::Denumire1, 4}};
    return r;
}

lookup::LookupRequest deliveryTariffRequest(const QDate& date)
{
    lookup::LookupRequest r;
    r.tariffMode = true;
    r.tariffDate = date;
    r.ignoreOrigin = true;
    r.originColumn = L::Preferinte;
    r.pairs = {{L::CodVamal, 0}};
    return r;
}

} // namespace

DeliveryLinesGrid::DeliveryLinesGrid(QWidget* window, Context context) : QObject(window), m_context(std::move(context))
{
    const ui::LinesGridParts parts = ui::placeLinesGrid(
        window, this, [] { return AppState::instance().CommonConnection; }, 120, 4200, 11655, 3735);
    m_grid = parts.grid;
    m_model = parts.model;
    m_units = new ui::ResultSetDropDown(this, {QStringLiteral("UM"), QString()}, {1100}, 1100, {1});
    m_grid->setDeleteQuestion(QStringLiteral("Stergeti inregistrarea ?"));

    ui::GridEvents& events = m_grid->events();
    events.beforeCellEdit = [this](int row, int column) { return beforeCellEdit(row, column); };
    events.beforeCellUpdate = [this](ui::GridCellChange& change) { return beforeCellUpdate(change); };
    events.beforeRowUpdate = [this](int row) { return beforeRowUpdate(row); };
    events.beforeDelete = [this](int) {
        if (m_context.mode() != EditorMode::View)
            return true;
        ui::MessageBox::show(QStringLiteral("Nu se poate sterge"));
        return false;
    };
    connect(m_grid, &ui::DataGrid::cellUpdated, this, &DeliveryLinesGrid::afterCellUpdate);
    connect(m_grid, &ui::DataGrid::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        // The price is per base unit: its caption names the line's.
        if (previousRow < 0 || row < 0 || row == previousRow || m_grid->fieldCount() < L::Count)
            return;
        ui::GridColumn price = m_grid->column(L::PretUnitar);
        price.caption = QStringLiteral("Pret Unitar/ ") + m_grid->cellText(row, L::Um);
        m_grid->setColumn(L::PretUnitar, price);
    });
    connect(m_grid, &ui::DataGrid::dropDownRowChosen, this, [this](int row, int column, int listRow) {
        if (column == L::UmSupl)
            m_grid->setCellValue(row, L::Raport, m_units->field(listRow, 1));
    });
    connect(m_grid, &ui::DataGrid::rowUpdated, this, &DeliveryLinesGrid::linesChanged);
    connect(m_grid, &ui::DataGrid::rowDeleted, this, &DeliveryLinesGrid::linesChanged);
    connect(m_grid, &ui::DataGrid::buttonClicked, this, [this](int row, int column) {
        if (column != L::CodMaPf && column != L::TaraOrigine && column != L::Preferinte && column != L::CodVamal)
            return;
        // The cell button opens the pick list on the whole list.
        ui::GridCellChange change{row, column, m_grid->cellValue(row, column), m_grid->cellValue(row, column)};
        if (checkCode(change) && change.newValue != m_grid->cellValue(row, column))
            m_grid->setCellValue(row, column, change.newValue);
        if (column == L::CodMaPf)
            afterCellUpdate(row, column);
    });
    m_grid->installEventFilter(this);
}

DeliveryLinesGrid::~DeliveryLinesGrid() = default;

void DeliveryLinesGrid::bind(db::RecordSet* lines)
{
    m_model->setRecordSet(lines);
}

void DeliveryLinesGrid::setUp()
{
    ui::silently([&] {
        m_units->setRows(AppState::instance().FirmConnection.query(
            QStringLiteral("SELECT UM, Raport FROM UM_MA_PF WHERE Cod_MA_PF IS NULL")));
    });
    const EditorMode mode = m_context.mode();
    // Lines are added and deleted while a delivery is added or modified; a closed one keeps
    // its lines, and view mode stores nothing.
    const bool addDelete = mode == EditorMode::Modify || mode == EditorMode::Add;
    ui::DataGrid& grid = *m_grid;
    grid.setAllowUpdate(mode != EditorMode::View);
    grid.setAllowAddNew(addDelete);
    grid.setAllowDelete(addDelete);
    ui::setUpLinesColumns(grid, L::Count, kLineColumns, [&](const ui::LinesGridColumn& c, ui::GridColumn& column) {
        column.foreColor = ui::kRequiredColumnColor;
        if (mode != EditorMode::View
            && (c.column == L::CodMaPf || c.column == L::TaraOrigine || c.column == L::Preferinte
                || c.column == L::CodVamal))
            column.button = ui::GridButton::Edge;
        if (c.column == L::UmSupl)
            column.dropDown = m_units->list();
    });
}

void DeliveryLinesGrid::refreshFooters(const deliveries::DeliveryRecords::Totals& totals)
{
    ui::setFooterTotals(*m_grid, {{L::CantitateSupl, totals.quantity}, {L::ValoareValuta, totals.value}});
}

// Entering the lines of a new delivery stores its header first, so that they have one; when it
// cannot be stored (it was reported) the focus goes back to the header.
bool DeliveryLinesGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::FocusIn && m_context.mode() == EditorMode::Add) {
        db::RecordSet* lines = m_model->recordSet();
        if (lines && lines->rowCount() == 0 && lines->needsHeaderRow() && !m_context.saveHeader()) {
            if (QWidget* first = m_context.header->firstField())
                first->setFocus();
        }
    }
    return QObject::eventFilter(watched, event);
}

// A unit is chosen among the units of the line's article, its base unit first; a line without
// an article has no unit to choose.
bool DeliveryLinesGrid::beforeCellEdit(int row, int column)
{
    if (column != L::UmSupl)
        return true;
    const QVariant article = m_grid->cellValue(row, L::CodMaPf);
    if (lineValueMissing(article))
        return false;
    return ui::guarded([&] {
        m_units->setRows(AppState::instance().FirmConnection.query(
            QStringLiteral("SELECT UM, Raport FROM UM_MA_PF WHERE Cod_MA_PF = ? ORDER BY Baza DESC, UM"),
            {article.toString()}));
    });
}

bool DeliveryLinesGrid::checkCode(ui::GridCellChange& change)
{
    const QString typed = change.newValue.isNull() ? QString() : change.newValue.toString();
    const AppState& state = AppState::instance();
    const db::Dialect& common = state.CommonConnection.dialect();
    QString result;
    bool found = false;
    switch (change.column) {
    case L::CodMaPf: {
        const db::Dialect& firm = state.FirmConnection.dialect();
        const DeliveryHeaderPanel& header = *m_context.header;
        found = lookup::CheckTypedCode(*m_grid, change, deliveryArticleRequest(firm, header, typed, true),
                                       deliveryArticleRequest(firm, header, typed, false), result);
        break;
    }
    case L::TaraOrigine: {
        const QString table = QStringLiteral("Tari"), code = QStringLiteral("Tara_COD");
        found = lookup::CheckTypedCode(
            *m_grid, change,
            codeListRequest(common, table, code, QStringLiteral("Tara_DESC"), L::TaraOrigine, typed, true),
            codeListRequest(common, table, code, QStringLiteral("Tara_DESC"), L::TaraOrigine, typed, false), result);
        break;
    }
    case L::Preferinte: {
        const QString table = QStringLiteral("Preferinte"), code = QStringLiteral("Pref_COD");
        found = lookup::CheckTypedCode(
            *m_grid, change,
            codeListRequest(common, table, code, QStringLiteral("Pref_DESC"), L::Preferinte, typed, true),
            codeListRequest(common, table, code, QStringLiteral("Pref_DESC"), L::Preferinte, typed, false), result);
        break;
    }
    case L::CodVamal: {
        const QDate date = m_context.header->documentDate();
        found =
            lookup::CheckTypedCode(*m_grid, change, deliveryTariffRequest(date), deliveryTariffRequest(date), result);
        break;
    }
    default:
        return true;
    }
    m_context.message(result);
    return found;
}

bool DeliveryLinesGrid::beforeCellUpdate(ui::GridCellChange& change)
{
    switch (change.column) {
    case L::CodMaPf:
        if (lineValueMissing(change.newValue))
            return true;
        m_grid->setCellValue(change.row, L::Raport, 1);
        return checkCode(change);
    case L::TaraOrigine:
    case L::Preferinte:
    case L::CodVamal:
        return lineValueMissing(change.newValue) || checkCode(change);
    case L::UmSupl: {
        // The list has checked the unit; its ratio goes with it.
        const int listRow = m_units->findCode(change.newValue.toString());
        if (listRow >= 0)
            m_grid->setCellValue(change.row, L::Raport, m_units->field(listRow, 1));
        return true;
    }
    default:
        return true;
    }
}

// After a position, the country's default; after an article, its tariff code checked at the
// document date and its labour price; after a quantity, price or value, the line's products.
void DeliveryLinesGrid::afterCellUpdate(int row, int column)
{
    auto cell = [&](int c) { return m_grid->cellValue(row, c); };
    auto set = [&](int c, const Decimal& value) { m_grid->setCellValue(row, c, value.toVariant()); };
    switch (column) {
    case L::Pozitia:
        if (lineValueMissing(cell(L::TaraOrigine)))
            m_grid->setCellValue(row, L::TaraOrigine, QStringLiteral("RO"));
        break;
    case L::CodMaPf:
        if (!lineValueMissing(cell(L::CodVamal)))
            recheckTariff(row);
        applyLabourPrice(row);
        break;
    case L::CantitateSupl: {
        const Decimal base =
            deliveries::deliveryBaseQuantity(lineNumber(cell(L::Raport)), lineNumber(cell(L::CantitateSupl)));
        set(L::Cantitate, base);
        set(L::ValoareValuta, deliveries::deliveryLineValue(lineNumber(cell(L::PretUnitar)), base));
        break;
    }
    case L::PretUnitar:
        set(L::ValoareValuta,
            deliveries::deliveryLineValue(lineNumber(cell(L::PretUnitar)), lineNumber(cell(L::Cantitate))));
        break;
    case L::ValoareValuta: {
        const auto value = lineNumber(cell(L::ValoareValuta));
        const auto base = lineNumber(cell(L::Cantitate));
        if (!value || !base || base->isZero())
            break;
        if (const auto price = deliveries::deliveryUnitPriceFromValue(*value, lineNumber(cell(L::Raport)),
                                                                      lineNumber(cell(L::CantitateSupl))))
            set(L::PretUnitar, *price);
        break;
    }
    default:
        break;
    }
}

void DeliveryLinesGrid::recheckTariff(int row)
{
    const QVariant code = m_grid->cellValue(row, L::CodVamal);
    ui::GridCellChange change{row, L::CodVamal, code, code};
    if (checkCode(change) && change.newValue != code)
        m_grid->setCellValue(row, L::CodVamal, change.newValue);
}

// The labour price of the article for the recipient at the document date, on a line without a
// price; its value follows when it has a base quantity.
void DeliveryLinesGrid::applyLabourPrice(int row)
{
    const QString article = m_grid->cellValue(row, L::CodMaPf).toString();
    std::optional<Decimal> labour;
    ui::silently([&] {
        const db::ProcedureResult result = db::ProcedureRegistry::instance().call(
            AppState::instance().FirmConnection, QStringLiteral("Return_Manopera"),
            {article, m_context.header->documentDate(), m_context.header->recipient(), QVariant()});
        labour = lineNumber(result.params.value(3));
    });
    const auto current = lineNumber(m_grid->cellValue(row, L::PretUnitar));
    if (current && !current->isZero())
        return;
    const Decimal price = deliveries::deliveryPriceAfterArticle(current, labour);
    m_grid->setCellValue(row, L::PretUnitar, price.toVariant());
    const auto base = lineNumber(m_grid->cellValue(row, L::Cantitate));
    if (base && !base->isZero())
        m_grid->setCellValue(row, L::ValoareValuta, deliveries::deliveryLineValue(price, base).toVariant());
}

// Before a line is stored: the shown columns from the article to the unit, then the position,
// are required; the first missing one is named and the line stays.
bool DeliveryLinesGrid::beforeRowUpdate(int row)
{
    for (int column = L::CodMaPf; column <= L::UmSupl; ++column) {
        if (m_grid->isFieldHidden(column))
            continue;
        if (ui::CheckRequired(m_grid->cellValue(row, column), m_grid->caption(column), ui::ShowRequiredMessage))
            return false;
    }
    return !ui::CheckRequired(m_grid->cellValue(row, L::Pozitia), m_grid->caption(L::Pozitia), ui::ShowRequiredMessage);
}

} // namespace tarvix
