/*
 * Shows a filterable register of declarations and starts follow-up work from its current row.
 * apply settles the selection, then the button visibility, then requeries; readRows, columnSetup
 * and rowStyle supply the base window with data, columns and colours. A quick filter changes the
 * view whose shown rows rowStyle looks up. Row commands read the current row's fields by name and
 * pass them on in request objects, so those names must stay in step with the query. Registration
 * and term extension stop without a declaration, while liquidation, statement and consumption
 * sheet go on with a blank key.
 */
#include "Frm_DVOT_Termene.h"

#include "DvotSheetCommand.h"
#include "Frm_Prelungire_Termen.h"
#include "core/Decimal.h"
#include "database/DbValue.h"
#include "discharge/logic/DvotLiquidationRequest.h"
#include "discharge/logic/JustificationStatementRequest.h"
#include "reports/logic/ReportPickerRequest.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QComboBox>
#include <QLabel>

namespace tarvix {

Frm_DVOT_Termene::Frm_DVOT_Termene(QWidget* parent)
    : DischargeRegisterWindow(QStringLiteral("Frm_DVOT_Termene"), QStringLiteral("ListaDVOT"),
                              QStringLiteral("DVOT - Termene"), parent)
{
    // The frozen pair is the first two entries of columnSetup, "DV Numar" and "DV Data";
    // reordering that list changes which columns stay put while scrolling sideways.
    list()->setFrozenColumnCount(2);
    auto* refresh = command(QStringLiteral("CmdRefresh"), QStringLiteral("Refresh Lista"), 0x00C0C0FF);
    auto* excel = command(QStringLiteral("CmdExcel"), QStringLiteral("Exporta Excel"), 0x00FFFFC0);
    auto* print = command(QStringLiteral("CmdPrintLista"), QStringLiteral("Tipareste Lista"), 0x00FFFFC0);
    m_quick = new QComboBox;
    m_quick->setObjectName(QStringLiteral("ComboAlteRapoarte"));
    auto* registration = command(QStringLiteral("CmdNrInregBV"), QStringLiteral("Setare Nr. BV"), 0x00FFFFC0);
    auto* term = command(QStringLiteral("CmdTermen"), QStringLiteral("Prelung. Termen"), 0x00FFFFC0);
    auto* reports = command(QStringLiteral("CmdRapoarte"), QStringLiteral("Rapoarte"), 0x0080FF80);
    auto* parcel = command(QStringLiteral("CmdColetRovev"), QStringLiteral("Colet V.Rovev"), 0x0080FFFF);
    auto* request = command(QStringLiteral("Cmd_Cerere_DVOT"), QStringLiteral("Cerere Lichidare"), 0x0080FF80);
    auto* statement = command(QStringLiteral("CmdDecontArad"), QStringLiteral("Decont Arad"), 0x0080FF80);
    auto* sheet = command(QStringLiteral("CmdFisaArad"), QStringLiteral("Fisa Arad"), 0x0080FF80);
    // These are the buttons apply shows or hides together. The term extension button is not among
    // them, so request.reportCommands has no effect on it.
    m_reportCommands = {reports, registration, statement, sheet, parcel, request};
    finishLayout({refresh, excel, print, m_quick, registration, term, reports, parcel, request, statement, sheet});
    m_quick->addItems(discharge::RegisterView::quickFilterTexts());
    // QComboBox makes the first item current when items are added to an empty box; -1 leaves the
    // box blank, so that no quick filter looks chosen at the start.
    m_quick->setCurrentIndex(-1);
    connect(refresh, &QPushButton::clicked, this, [this] {
        m_quick->setCurrentIndex(-1);
        requery();
    });
    connect(excel, &QPushButton::clicked, this, &DischargeRegisterWindow::exportToExcel);
    connect(print, &QPushButton::clicked, this, &DischargeRegisterWindow::printList);
    connect(registration, &QPushButton::clicked, this, &Frm_DVOT_Termene::setRegistration);
    connect(term, &QPushButton::clicked, this, &Frm_DVOT_Termene::extendTerm);
    connect(reports, &QPushButton::clicked, this, &Frm_DVOT_Termene::openReportPicker);
    connect(parcel, &QPushButton::clicked, this, [this] { openParcel(true); });
    connect(request, &QPushButton::clicked, this, &Frm_DVOT_Termene::requestLiquidation);
    connect(statement, &QPushButton::clicked, this, &Frm_DVOT_Termene::openJustificationStatement);
    connect(sheet, &QPushButton::clicked, this, &Frm_DVOT_Termene::showConsumptionSheet);
    // The activated signal comes from a user's pick, even of the item already current, and not
    // from setCurrentIndex. The same filter can therefore be asked for twice running, and the
    // reset to -1 under "Refresh Lista" raises no question.
    connect(m_quick, &QComboBox::activated, this, &Frm_DVOT_Termene::askQuickFilter);
}

bool Frm_DVOT_Termene::apply(const Request& request)
{
    // lastDischargeSelection hands out a shared object that is written here and read back at once.
    // A request without a selection therefore reopens the register with the one used last, and a
    // request with one replaces it for later openings.
    if (request.selection)
        discharge::lastDischargeSelection() = *request.selection;
    setSelection(discharge::lastDischargeSelection());
    for (QWidget* command : std::as_const(m_reportCommands))
        command->setVisible(request.reportCommands);
    // The rows are read last because readRows works from the selection stored above.
    requery();
    return true;
}

db::ResultSet Frm_DVOT_Termene::readRows(const db::Database& firm) const
{
    // The day is taken at each read and not kept in the window, so a requery after midnight passes
    // the new date to the register query.
    return discharge::dvotRegister(firm, selection(), QDate::currentDate());
}

QList<DischargeRegisterWindow::ColumnSetup> Frm_DVOT_Termene::columnSetup() const
{
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString money = QStringLiteral("##,##0.00");
    // Entries are listed in column order, so a new one belongs at its field's position. The
    // eighth, without a caption and with width 0, holds a place between "SG Data" and "CF Garant";
    // removing it would move every later entry one place forward.
    return {
        {QStringLiteral("DV Numar"), 1100},
        {QStringLiteral("DV Data"), 1000, centre},
        {QStringLiteral("Cod Vama"), 900},
        {QStringLiteral("Op"), 600},
        {QStringLiteral("Regim"), 800},
        {QStringLiteral("SG Numar"), 1100},
        {QStringLiteral("SG Data"), 1000, centre},
        {QString(), 0, Qt::AlignLeft, QString(), false, true},
        {QStringLiteral("CF Garant"), 1100},
        {QStringLiteral("Termen"), 1000, centre},
        {QStringLiteral("Restituire la lichidare"), 1100, centre, QString(), true},
        {QStringLiteral("Garantie"), 1300, right, money},
        {QStringLiteral("Plata"), 1300, right, money},
        {QStringLiteral("Evidentiere"), 1300, right, money},
        {QStringLiteral("Expirat"), 800, centre, QString(), true},
        {QStringLiteral("Zile Ramase"), 800, centre},
        {QStringLiteral("Cantitate initiala"), 1100, right, money},
        {QStringLiteral("Cantitate Ramasa"), 1100, right, money},
        {QStringLiteral("Lichidat"), 800, centre},
        {QStringLiteral("Nr Inreg BV"), 1100},
        {QStringLiteral("Data Inreg BV"), 1000, centre},
        {QStringLiteral("Garantie initiala"), 1500, right, money},
        {QStringLiteral("Garantie Ramasa"), 1500, right, money},
    };
}

std::optional<ui::GridRowStyle> Frm_DVOT_Termene::rowStyle(int row) const
{
    // The row number counts the rows as shown, after any filter, so the values must come from
    // shown() and not from the full result.
    const db::ResultSet& rows = view().shown();
    if (row < 0 || row >= rows.rowCount())
        return std::nullopt;
    // The two tests are independent and use different parts of the style: an expired term colours
    // the text, an exhausted quantity the background. A row with Expirat 1 and CantitateRamasa 0
    // gets red text on green.
    ui::GridRowStyle style;
    const QVariant expired = rows.value(row, QStringLiteral("Expirat"));
    if (!db::DbValue::isNull(expired) && expired.toInt() == 1)
        style.foreColor = 0x000000FF;
    const QVariant remaining = rows.value(row, QStringLiteral("CantitateRamasa"));
    // A quantity that does not convert falls back to 1, which is not 0, so an unreadable value
    // never paints the row as used up.
    if (!db::DbValue::isNull(remaining) && Decimal::fromVariant(remaining).value_or(Decimal(1)) == 0)
        style.backColor = 0x0000FF00;
    if (!style.foreColor && !style.backColor)
        return std::nullopt;
    return style;
}

void Frm_DVOT_Termene::askQuickFilter(int item)
{
    const auto answer = ui::MessageBox::show(QStringLiteral("Afisez situatia: ") + m_quick->itemText(item),
                                             QStringLiteral("Mesaj"), ui::MessageBox::Icon::Question,
                                             ui::MessageBox::Buttons::YesNoCancel, this);
    // No and Cancel are treated alike: the rows keep the filter they had.
    if (answer == ui::MessageBox::Answer::Yes)
        applyQuickFilter(item);
}

void Frm_DVOT_Termene::applyQuickFilter(int item)
{
    // The filter and its criterion come from the same item number and must be set together, before
    // showRows presents the result under the filter's text. No requery is made here, and no
    // question either, so code can call this directly.
    mutableView().setFilter(discharge::RegisterView::quickFilter(item), discharge::RegisterView::quickFilterCriterion(item));
    showRows(discharge::RegisterView::quickFilterTexts().value(item));
}

void Frm_DVOT_Termene::setRegistration()
{
    const std::optional<db::DeclarationKey> key = requireDeclaration();
    if (!key)
        return;
    // Exactly 0 of the 6-place remaining quantity: 0.000001 is not discharged.
    const std::optional<Decimal> remaining = Decimal::fromVariant(currentValue(QStringLiteral("CantitateRamasa")));
    // A quantity that does not convert is refused just like one above or below zero: without a
    // readable 0 the declaration does not count as discharged.
    if (!remaining || *remaining != 0) {
        ui::MessageBox::show(QStringLiteral("Acest DVOT nu este Lichidat"), QStringLiteral("Mesaj"),
                             ui::MessageBox::Icon::Error);
        return;
    }
    openRegistration(*key, true);
}

void Frm_DVOT_Termene::extendTerm()
{
    const std::optional<db::DeclarationKey> key = requireDeclaration();
    if (!key)
        return;
    // The term now in the row goes along with the key, so the request carries the starting date as
    // well as the declaration.
    openTermExtension(TermExtensionRequest{*key, db::DbValue::toDate(currentValue(QStringLiteral("Termen")))});
}

db::DeclarationKey Frm_DVOT_Termene::currentOrBlank() const
{
    return currentDeclaration().value_or(db::DeclarationKey{});
}

void Frm_DVOT_Termene::requestLiquidation()
{
    // The request is a copy of the row's values at the moment of the click. Garantie stays without
    // a value when the field does not convert, which keeps an unreadable amount apart from a real
    // 0.
    discharge::DvotLiquidationRequest request;
    request.key = currentOrBlank();
    request.LICHIDAT = currentValue(QStringLiteral("LICHIDAT")).toString();
    request.Garantie = Decimal::fromVariant(currentValue(QStringLiteral("Garantie")));
    request.Termen = db::DbValue::toDate(currentValue(QStringLiteral("Termen")));
    request.Autorizatie = currentValue(QStringLiteral("Autorizatie")).toString();
    request.Op = currentValue(QStringLiteral("Op")).toString();
    request.Regim = currentValue(QStringLiteral("Regim")).toString();
    request.NrIntern = currentValue(QStringLiteral("NrIntern")).toString();
    ui::WindowRegistry::instance().open(request);
}

void Frm_DVOT_Termene::openJustificationStatement()
{
    ui::WindowRegistry::instance().open(discharge::JustificationStatementRequest{
        currentOrBlank(), db::DbValue::toDate(currentValue(QStringLiteral("Termen")))});
}

void Frm_DVOT_Termene::showConsumptionSheet()
{
    showDvotConsumptionSheet(currentOrBlank());
}

void Frm_DVOT_Termene::openReportPicker()
{
    // Unlike the neighbouring commands this passes a row source instead of a key, so the picker is
    // not tied to one declaration.
    ui::WindowRegistry::instance().open(reports::DvotReportPickerRequest{currentRowSource()});
}

} // namespace tarvix
