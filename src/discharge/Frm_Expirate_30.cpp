/*
 * Gathers three lists of approaching deadlines while the dialog is being built and shows them side
 * by side with export and print commands. Each list goes through the same two steps: fill reads it
 * into a member result set, then setUpExpiryList binds that set to its grid and names the columns.
 * A failed read leaves a one-column error result in the same member, so binding and export handle
 * it like data. Export works from the member result sets, while printing works from the
 * declarations grid.
 */
#include "Frm_Expirate_30.h"

#include "core/DisplayFormat.h"
#include "database/DbError.h"
#include "discharge/logic/ExpiryLists.h"
#include "session/AppState.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/ExcelExport.h"
#include "widgets/PlaceTwips.h"
#include "widgets/PrintGridPreview.h"
#include "widgets/ReadOnlyList.h"
#include "widgets/ResultSetBinding.h"
#include "widgets/ShowError.h"

#include <QLabel>

namespace tarvix {

namespace {

// Describes one grid column; entries are matched to the query's fields purely by position.
struct ExpiryColumn {
    const char* caption;
    int width;
    bool centred;
    bool checkBox;
    const char* format;
};

void setUpExpiryList(ui::DataGrid& list, const db::ResultSet& rows, std::initializer_list<ExpiryColumn> columns)
{
    ui::BindGridToResultSet(list, rows);
    list.setHeadingsBold(true);
    list.setHeadingAlignment(Qt::AlignCenter);
    list.setHeadingLines(2);
    list.setAlternatingRowColours(true);
    // Captions are applied when the counts agree: the declarations list expects 10 fields, the
    // letters 7 and the authorisations 6, while an error result has 1. A query that gains or loses
    // a field must be matched in its column list, or its grid is left with the plain binding.
    if (rows.fieldCount() != int(columns.size()))
        return; // a failure's own row keeps its one column
    int c = 0;
    for (const ExpiryColumn& e : columns) {
        ui::GridColumn column;
        column.caption = QString::fromLatin1(e.caption);
        column.widthTwips = e.width;
        column.alignment = e.centred ? Qt::AlignCenter : Qt::AlignLeft;
        column.checkBox = e.checkBox;
        column.format = QString::fromLatin1(e.format);
        column.locked = true;
        list.setColumn(c++, column);
    }
}

} // namespace

Frm_Expirate_30::Frm_Expirate_30(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Expirate_30"));
    setWindowTitle(QStringLiteral("Termene"));
    // Qt destroys the dialog once it is closed, so it must be created with new, and a pointer to
    // it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(11900), ui::twips(8400));
    // The top passed in is that of the list, and the label goes 240 above it. For the lower lists
    // at 5640 the label starts at 5400, just clear of the upper list, which ends at 360 + 4935 =
    // 5295.
    const auto caption = [this](const QString& text, const QString& name, int left, int top, int width) {
        auto* label = ui::placeTwips(new QLabel(text, this), name, left, top - 240, width, 240);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    };
    caption(QStringLiteral("DVOT-uri cu termen mai mic de 30 zile"), QStringLiteral("Lbl_ListDVOT"), 120, 360, 10575);
    m_dvot = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("ListDVOT"), 120, 360, 10575, 4935);
    caption(QStringLiteral("SG cu termen mai mic de 30 zile"), QStringLiteral("Lbl_ListSG"), 120, 5640, 7095);
    m_sg = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("ListSG"), 120, 5640, 7095, 2535);
    caption(QStringLiteral("Autorizatii cu termen mai mic de 30 zile"), QStringLiteral("Lbl_ListAut"), 7320, 5640, 4455);
    m_aut = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("ListAut"), 7320, 5640, 4455, 2535);
    for (ui::DataGrid* list : {m_dvot, m_sg, m_aut})
        ui::ReadOnlyList(*list);
    auto* excel = ui::placeTwips(new ui::CommandButton(QStringLiteral("Excel"), this), QStringLiteral("CmdExcel"), 10800,
                                 960, 975, 375);
    auto* print = ui::placeTwips(new ui::CommandButton(QStringLiteral("Tipareste"), this),
                                 QStringLiteral("CmdPrintLista"), 10800, 1440, 975, 375);
    connect(excel, &QPushButton::clicked, this, &Frm_Expirate_30::exportLists);
    connect(print, &QPushButton::clicked, this, &Frm_Expirate_30::printDeclarations);

    const AppState& state = session();
    // One date serves the three reads, so the lists agree on the day even if midnight passes
    // between them.
    const QDate today = QDate::currentDate();
    // Declarations come from the firm's connection, the other two lists from the common one; the
    // letters are narrowed by the current firm's fiscal code. The reads must precede the
    // setUpExpiryList calls, which bind what is in the members by then.
    fill(m_dvot, [&] { return discharge::expiringDeclarations(state.FirmConnection, today); }, m_dvotRows);
    fill(m_aut, [&] { return discharge::expiringAuthorisations(state.CommonConnection, today); }, m_autRows);
    fill(m_sg, [&] { return discharge::expiringLetters(state.CommonConnection, state.CurrentFirmFiscalCode, today); },
         m_sgRows);
    setUpExpiryList(*m_dvot, m_dvotRows,
                    {{"DV Numar", 1100, false, false, ""}, {"DV Data", 1000, true, false, ""},
                     {"Cod Vama", 900, true, false, ""}, {"Op", 600, true, false, ""},
                     {"Regim", 800, true, false, ""}, {"Termen", 1000, true, false, ""},
                     {"Restituire la lichidare", 1100, true, true, ""}, {"Expirat", 1000, true, true, ""},
                     {"Zile Ramase", 800, true, false, ""}, {"Lichidat", 800, true, false, ""}});
    setUpExpiryList(*m_sg, m_sgRows,
                    {{"Numar", 900, false, false, ""}, {"Cod Fiscal Garant", 1000, true, false, ""},
                     {"Data inceput", 900, false, false, ""}, {"Data Sfarsit", 900, false, false, ""},
                     {"Suma", 1300, false, false, "##,##0.00"}, {"Banca", 1100, false, false, ""},
                     {"Zile Ramase", 800, true, false, ""}});
    setUpExpiryList(*m_aut, m_autRows,
                    {{"Numar", 900, false, false, ""}, {"Data", 900, true, false, ""},
                     {"Expira La", 900, false, false, ""}, {"Emitent", 1000, false, false, ""},
                     {"TIP", 900, false, false, ""}, {"Zile Ramase", 800, true, false, ""}});
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Runs one read and turns any standard exception into a result. Since nothing is thrown on, a
// failure in one list lets the constructor carry on with the next.
void Frm_Expirate_30::fill(ui::DataGrid*, const std::function<db::ResultSet()>& read, db::ResultSet& kept)
{
    try {
        kept = read();
    } catch (const std::exception& e) {
        // The failure stands in the list itself, so that it never reads as nothing expiring.
        QString number;
        // Only a database error has a native code; for other exceptions the number stays blank and
        // the text after the line break tells what happened.
        if (const auto* dbError = dynamic_cast<const db::DbError*>(&e))
            number = dbError->nativeCode();
        kept = db::ResultSet({QStringLiteral("Eroare")});
        kept.appendRow({QStringLiteral("Eroare: ") + number + QStringLiteral("\r\n") + ui::errorText(e)});
    }
}

void Frm_Expirate_30::exportLists()
{
    // Makes three separate exports, in the order authorisations, letters, declarations, each under
    // the dialog's object name. The stored rows are exported as read, so a list that failed
    // exports its error row.
    for (const db::ResultSet* rows : {&m_autRows, &m_sgRows, &m_dvotRows})
        ui::ExportToExcel(*rows, this, objectName());
}

void Frm_Expirate_30::printDeclarations()
{
    const AppState& state = session();
    ui::PrintGridOptions options;
    options.windowCaption = windowTitle();
    // The heading carries the date of printing, whereas the rows are those read when the dialog
    // was built.
    options.pageHeader = QStringLiteral("Lista DVOT-uri cu termen mai mic de 30 zile  //  la data de :   ")
                         + DisplayFormat::shortDate(QDate::currentDate());
    options.orientation = 1;
    options.topMarginTwips = 400;
    options.bottomMarginTwips = 400;
    options.zoomPercent = 80;
    options.footerTabs = 6;
    options.userName = state.LoginUserName;
    options.vendorFirmName = state.VendorFirmName;
    options.vendorPhone = state.VendorPhone;
    ui::PrintGridPreview(*m_dvot, options, this);
}

} // namespace tarvix
