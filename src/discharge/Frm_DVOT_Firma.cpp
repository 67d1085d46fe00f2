/*
 * Shows a firm's guarantee letters next to the declarations whose guarantee they cover, with the
 * totals and what is still available. apply() loads both lists, for the whole firm or for one
 * letter, into m_declarations and m_letters, then derives the grids, totals and colours from them.
 * These two members are shared state: the grid calls rowStyle() for a row's colours, which reads
 * m_declarations, and print() copies both into a snapshot for the printout. The legends and the
 * rows take their colours from the same constants, so a legend cannot drift from the rows it
 * explains.
 */
#include "Frm_DVOT_Firma.h"

#include "DischargeRegisterWindow.h"
#include "core/DisplayFormat.h"
#include "database/DbValue.h"
#include "reports/logic/BuiltInPrintouts.h"
#include "reports/logic/ReportRequest.h"
#include "session/AppState.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ReadOnlyList.h"
#include "widgets/ResultSetBinding.h"
#include "widgets/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>

namespace tarvix {

namespace {

// The legends' colours (0x00BBGGRR), the one source of the rows' colours.
struct LegendColours {
    quint32 back;
    quint32 fore;
};
// Read from the low byte up, red comes first: 0x000000FF is red, 0x0000FFFF yellow and 0x0000FF00
// green. The first has white text, the other two black.
constexpr LegendColours kExpired{0x000000FF, 0x00FFFFFF};
constexpr LegendColours kWithoutLetter{0x0000FFFF, 0x00000000};
constexpr LegendColours kNotSuspensive{0x0000FF00, 0x00000000};

// Turns the byte order round for style sheets, which want red first: 0x0000FFFF has the bytes ff,
// ff, 00 from the low end and becomes #ffff00. The width of 2 with a zero as filler matters, as a
// zero byte would otherwise give one digit and a colour that is too short.
QString cssColour(quint32 bgr)
{
    return QStringLiteral("#%1%2%3")
        .arg(bgr & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

void paintLegend(QWidget* w, LegendColours c)
{
    w->setStyleSheet(QStringLiteral("background: %1; color: %2;").arg(cssColour(c.back), cssColour(c.fore)));
}

// Groups thousands and shows two decimals in the user's locale: 1234.5 reads 1,234.50 in an
// English one, and zero reads 0.00.
QString moneyText(const Decimal& value)
{
    return DisplayFormat::format(value.toVariant(), QStringLiteral("##,##0.00"), QLocale());
}

// Only the value 1 counts as set. Null is not set, and a value that does not read as a number
// falls back to zero, so it is not set either.
bool flagSet(const db::ResultSet& rows, int row, const QString& field)
{
    const QVariant v = rows.value(row, field);
    return !db::DbValue::isNull(v) && Decimal::fromVariant(v).value_or(Decimal()) == 1;
}

} // namespace

Frm_DVOT_Firma::Frm_DVOT_Firma(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_DVOT_Firma"));
    setWindowTitle(QStringLiteral("Scrisori de Garantie  //   DVOT - uri"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(12000), ui::twips(8400));
    m_letterGrid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("GridSG"), 120, 120, 7560, 2400);
    m_dvotGrid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("GridDVOT"), 120, 2640, 11700, 4700);
    for (ui::DataGrid* grid : {m_letterGrid, m_dvotGrid}) {
        ui::ReadOnlyList(*grid);
        grid->setHeadingsBold(true);
    }
    // The lambda reads m_declarations at the moment the grid asks, so rows bound to the grid and
    // rows in the member have to be the same set; apply() replaces both.
    m_dvotGrid->events().rowStyle = [this](int row) { return rowStyle(row); };
    // A caption and its read-only box; the box stands 40 twips right of the caption's room.
    const auto box = [this](const QString& caption, const QString& labelName, const QString& name, int left, int top,
                            int captionWidth = 2400) {
        auto* label = ui::placeTwips(new QLabel(caption, this), labelName, left, top, captionWidth, 285);
        // With the default width a caption at 7800 puts its box at 7800 + 2400 + 40 = 10240,
        // ending at 11940, just inside the window's 12000 twips.
        auto* text = ui::placeTwips(new QLineEdit(this), name, left + captionWidth + 40, top, 1700, 285);
        text->setReadOnly(true);
        QFont bold = text->font();
        bold.setBold(true);
        label->setFont(bold);
        text->setFont(bold);
        return std::pair{label, text};
    };
    m_lettersTotal = box(QStringLiteral("Total Suma SG :"), QStringLiteral("Label3"), QStringLiteral("Txt_SumaSG"), 7800,
                         240).second;
    m_heldTotal = box(QStringLiteral("Total Garantie :"), QStringLiteral("Label4"), QStringLiteral("Txt_TotalGarantie"),
                      7800, 600).second;
    const auto available = box(QStringLiteral("Disponibil :"), QStringLiteral("Label5"), QStringLiteral("Txt_Disponibil"),
                               7800, 1080);
    // The only caption kept from the pairs, because apply() colours it together with its box.
    m_availableLabel = available.first;
    m_available = available.second;
    auto* print = ui::placeTwips(new ui::CommandButton(QStringLiteral("Tipareste"), this), QStringLiteral("CmdPrint"),
                                 9780, 1560, 1500, 375);
    print->setPlain(0x00FFFFC0);
    connect(print, &QPushButton::clicked, this, &Frm_DVOT_Firma::print);
    m_expiredLegend = ui::placeTwips(new QLabel(QStringLiteral("Expirat si mai exista garantie"), this),
                                     QStringLiteral("Lbl_Expirat"), 120, 7440, 3600, 255);
    m_withoutLetterLegend = ui::placeTwips(new QLabel(QStringLiteral("Fara SG si exista garantie"), this),
                                           QStringLiteral("Lbl_FaraSG"), 120, 7720, 3600, 255);
    m_notSuspensiveLegend = ui::placeTwips(new QLabel(QStringLiteral("Nu este op suspensiva dar are garantie"), this),
                                           QStringLiteral("Lbl_Op_Suspensiva"), 120, 8000, 3600, 255);
    paintLegend(m_expiredLegend, kExpired);
    paintLegend(m_withoutLetterLegend, kWithoutLetter);
    paintLegend(m_notSuspensiveLegend, kNotSuspensive);
    // The count's caption is short: its box stands near it, clear of the next caption's text.
    m_count = box(QStringLiteral("Inregistrari :"), QStringLiteral("Label1"), QStringLiteral("Txt_Inreg"), 3840, 7440,
                  1500)
                  .second;
    // The count's box ends at 3840 + 1500 + 40 + 1700 = 7080, left of this caption at 7560. With
    // the default caption width it would end at 7980 and cover the start of it.
    m_heldBottom = box(QStringLiteral("Total Garantie Ramasa:"), QStringLiteral("Label2"),
                       QStringLiteral("Txt_GarantieRamasa"), 7560, 7440)
                       .second;
}

bool Frm_DVOT_Firma::apply(const Request& request)
{
    m_request = request;
    const AppState& state = session();
    const QDate today = QDate::currentDate();
    // TOATE, compared exactly, selects the whole firm; any other mode shows the one letter named
    // by the request and the declarations under it.
    const bool all = request.viewMode == u"TOATE";
    const discharge::LetterKey letter{request.fiscalCode, request.letterNumber, request.letterDate};
    try {
        m_declarations = all ? discharge::firmGuaranteedDeclarations(state.FirmConnection, today)
                             : discharge::letterGuaranteedDeclarations(state.FirmConnection, letter,
                                                                       request.brokersLetter, today);
        m_letters = all ? discharge::firmValidLetters(state.CommonConnection, state.FirmConnection, request.fiscalCode,
                                                      today)
                        : discharge::selectedLetter(state.CommonConnection, letter);
    } catch (const std::exception& e) {
        // The filling goes on after a failure, with whatever the two members hold by then. The
        // declarations are read first, so they can already be the new ones when reading the
        // letters fails.
        showDischargeError(e);
    }
    // One is taken off outputCount() to get the number of declarations. An outputCount() of 0
    // gives -1, which the next line shows as 0 and the tests for count > 0 treat as no rows.
    const int count = m_declarations.outputCount() - 1;
    m_count->setText(QString::number(std::max(0, count)));
    // With no declarations the total is not used and a plain 0 is shown, not 0.00.
    m_heldBottom->setText(count > 0 ? moneyText(m_declarations.total) : QStringLiteral("0"));
    m_heldTotal->setText(m_heldBottom->text());
    m_dvotGrid->setVisible(count > 0);
    ui::BindGridToResultSet(*m_dvotGrid, m_declarations.rows);
    // Caption, width, check box and hidden flag, matched to the result's fields by position alone:
    // a field added or moved in the query has to be moved here too. The two entries without a
    // caption, at 7 and 9, keep hidden fields in step.
    const QList<std::tuple<QString, int, bool, bool>> dvotColumns = {
        {QStringLiteral("DV Numar"), 1000, false, false}, {QStringLiteral("DV Data"), 1000, false, false},
        {QStringLiteral("Op"), 500, false, false},        {QStringLiteral("Regim"), 700, false, false},
        {QStringLiteral("SG Nr"), 1000, false, false},    {QStringLiteral("SG Data"), 1000, false, false},
        {QStringLiteral("Op Suspensiva"), 1100, true, false}, {QString(), 0, false, true},
        {QStringLiteral("Termen"), 1000, false, false},   {QString(), 0, false, true},
        {QStringLiteral("Restituire la lichidare"), 1000, true, false},
        {QStringLiteral("Garantie initiala"), 1500, false, false},
        {QStringLiteral("Garantie ramasa"), 1500, false, false}};
    for (int c = 0; c < m_declarations.rows.fieldCount(); ++c) {
        ui::GridColumn column;
        column.locked = true;
        if (c < dvotColumns.size()) {
            column.caption = std::get<0>(dvotColumns.at(c));
            column.widthTwips = std::get<1>(dvotColumns.at(c));
            column.checkBox = std::get<2>(dvotColumns.at(c));
            column.hidden = std::get<3>(dvotColumns.at(c));
            // Positions 11 and 12 are the two guarantee amounts.
            if (c >= 11)
                column.format = QStringLiteral("##,##0.00");
        } else {
            // Fields past the thirteen fixed ones are told apart by name. ExpiratProbleme is
            // hidden but must stay in the result, because rowStyle() reads it; the others are
            // shown as check boxes.
            const QString field = m_declarations.rows.fieldName(c);
            column.caption = field == u"FaraSG" ? QStringLiteral("Fara SG") : field;
            column.checkBox = field != u"ExpiratProbleme";
            column.hidden = field == u"ExpiratProbleme";
            column.widthTwips = 800;
        }
        m_dvotGrid->setColumn(c, column);
    }
    const bool anyLetter = m_letters.outputCount() - 1 > 0;
    m_lettersTotal->setText(anyLetter ? moneyText(m_letters.total) : QStringLiteral("0"));
    ui::BindGridToResultSet(*m_letterGrid, m_letters.rows);
    const QStringList letterCaptions = {QStringLiteral("SG Numar"),     QStringLiteral("Cod Fiscal Garant"),
                                        QStringLiteral("SUMA"),         QStringLiteral("Data Sfarsit"),
                                        QStringLiteral("Banca Emitenta"), QStringLiteral("Data Inceput")};
    // Runs over the six captions, not over the fields, so the letters' query has to deliver them
    // in this order. Position 2 is the sum, the only one formatted as money and set to the right.
    for (int c = 0; c < letterCaptions.size(); ++c) {
        ui::GridColumn column;
        column.caption = letterCaptions.at(c);
        column.locked = true;
        if (c == 2) {
            column.format = QStringLiteral("##,##0.00");
            column.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        m_letterGrid->setColumn(c, column);
    }
    // What is still free, from the numbers, never from the texts.
    const Decimal free = discharge::availableGuarantee(anyLetter ? m_letters.total : Decimal(),
                                                       count > 0 ? m_declarations.total : Decimal());
    m_available->setText(moneyText(free));
    // Exactly zero still counts as available and is green; only a negative rest turns red. These
    // are style sheet colours with red first, unlike the constants above.
    const QString colours = free < 0 ? QStringLiteral("background: #FF0000; color: #FFFFFF;")
                                     : QStringLiteral("background: #80FF80; color: #000000;");
    m_available->setStyleSheet(colours);
    m_availableLabel->setStyleSheet(colours);
    // The or adds maximized and keeps the other state flags; it runs on each apply(), so a window
    // the user made smaller is maximized again.
    setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

std::optional<ui::GridRowStyle> Frm_DVOT_Firma::rowStyle(int row) const
{
    const db::ResultSet& rows = m_declarations.rows;
    // A row outside the loaded declarations gets no style of its own, so nothing is read past the
    // end.
    if (row < 0 || row >= rows.rowCount())
        return std::nullopt;
    std::optional<LegendColours> colours;
    const QVariant suspensive = rows.value(row, QStringLiteral("OP_SUSPENSIVA"));
    // Later tests overwrite earlier ones, so their order is the order of importance: an expired
    // row that also lacks a letter and is not suspensive comes out red. A Null here says nothing
    // about the operation and gives no colour.
    if (!db::DbValue::isNull(suspensive) && suspensive.toInt() == 0)
        colours = kNotSuspensive;
    // The field need not be in the result, so its presence is tested before it is read.
    if (rows.hasField(QStringLiteral("FaraSG")) && flagSet(rows, row, QStringLiteral("FaraSG")))
        colours = kWithoutLetter;
    if (flagSet(rows, row, QStringLiteral("ExpiratProbleme")))
        colours = kExpired;
    if (!colours)
        return std::nullopt;
    // The grid takes the numbers as they are, in 0x00BBGGRR; only the legends go through
    // cssColour().
    return ui::GridRowStyle{colours->back, colours->fore};
}

void Frm_DVOT_Firma::print()
{
    reports::GuaranteeSnapshot snapshot;
    snapshot.totalLetters = m_lettersTotal->text();
    snapshot.stillNeeded = m_heldBottom->text();
    snapshot.available = m_available->text();
    // The snapshot gets its own copies of the rows, so a later apply() on this window does not
    // change a printout already open. The totals go along as the texts shown.
    snapshot.declarations = std::make_shared<const db::ResultSet>(m_declarations.rows);
    snapshot.letters = std::make_shared<const db::ResultSet>(m_letters.rows);
    reports::ReportPayload payload;
    payload.detail = snapshot;
    ui::WindowRegistry::instance().open(reports::ReportRequest::builtIn(QStringLiteral("DVOT-SG"), payload));
}

} // namespace tarvix
