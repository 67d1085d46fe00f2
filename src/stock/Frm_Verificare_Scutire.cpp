/*
 * Runs the exemption check for one declaration group and shows either the exceeded lines or a
 * single message in their place. apply() stores the group, discards the previous result and calls
 * check(), which fills m_rows and hands over to showRows(). The presence of a value in m_rows,
 * even an empty result, marks the check as done. Export works from m_rows, while printing works
 * from the grid, so the grid has to be bound first.
 */
#include "Frm_Verificare_Scutire.h"

#include "core/DisplayFormat.h"
#include "database/DbError.h"
#include "firmui/GridSettings.h"
#include "session/AppState.h"
#include "stock/logic/ExemptionCheck.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/ExcelExport.h"
#include "widgets/LayoutExtra.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/PrintGridPreview.h"
#include "widgets/ReadOnlyList.h"
#include "widgets/ResultSetBinding.h"
#include "widgets/ShowError.h"

#include <QLineEdit>

namespace tarvix {

namespace {

// Describes how one result column is shown; amount selects the two-decimal number format, and the
// other columns get no format.
struct ExemptionCheckColumn {
    const char* caption;
    int width;
    Qt::Alignment alignment;
    bool amount;
};

// Matched to the result set purely by position, so this table must keep the order and number of
// the columns the check returns. The widths are in twips.
const ExemptionCheckColumn kExemptionCheckColumns[] = {
    {"Scutire Nr", 1200, Qt::AlignLeft, false},          {"Scutire Data", 1000, Qt::AlignLeft, false},
    {"Poz", 500, Qt::AlignLeft, false},                  {"Descriere", 1800, Qt::AlignLeft, false},
    {"UM", 400, Qt::AlignHCenter, false},                {"Cod Vamal", 1200, Qt::AlignHCenter, false},
    {"Cantitate Initiala", 1200, Qt::AlignRight, true},  {"Valoare Initiala", 1200, Qt::AlignRight, true},
    {"Cantitate Consumata", 1200, Qt::AlignRight, true}, {"Valoare Consumata", 1200, Qt::AlignRight, true},
    {"Cantitate Depasita", 1200, Qt::AlignRight, true},  {"Valoare Depasita", 1200, Qt::AlignRight, true},
};

// The box is found again by its object name, which apply() uses to fill it; the parent owns it.
QLineEdit* exemptionCheckBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setVisible(false);
    return box;
}

} // namespace

Frm_Verificare_Scutire::Frm_Verificare_Scutire(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Verificare_Scutire"));
    setWindowTitle(QStringLiteral("Verificare scutire"));
    // Closing destroys the dialog, so it must be created with new, and a pointer to it must not be
    // used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    resize(ui::twips(11880), ui::twips(7000));
    for (const char* name : {"TXT_Codvama", "TXT_CodFurnizor", "TXT_FelImport", "TXT_DVData", "TXT_Moneda",
                             "TXT_DocTransport", "TXT_DVNumar"})
        exemptionCheckBox(this, QString::fromLatin1(name));
    m_grid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("GridScutire"), 120, 120, 11520, 5800);
    ui::ReadOnlyList(*m_grid);
    // The message lies over the grid's area: same left edge and width, and its top at 2400 falls
    // inside the grid's 120 to 5920. That is why the code shows one and hides the other.
    m_message = ui::placeTwips(new QLineEdit(this), QStringLiteral("Txt_MESAJ"), 120, 2400, 11520, 600);
    m_message->setReadOnly(true);
    m_message->setAlignment(Qt::AlignCenter);
    QFont big = m_message->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    m_message->setFont(big);
    m_message->setVisible(false);
    const auto button = [this](const QString& text, const QString& name, int left) {
        auto* b = ui::placeTwips(new ui::CommandButton(text, this), name, left, 6120, 2200, 495);
        b->setPlain(0x00FFFF80);
        return b;
    };
    auto* ok = button(QStringLiteral("OK - Inchide fereastra"), QStringLiteral("CmdOK"), 120);
    m_excel = button(QStringLiteral("Exporta Excel"), QStringLiteral("CmdExcel"), 2520);
    m_print = button(QStringLiteral("Tipareste"), QStringLiteral("CmdPrint"), 4920);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    connect(m_excel, &QPushButton::clicked, this, &Frm_Verificare_Scutire::exportRows);
    connect(m_print, &QPushButton::clicked, this, &Frm_Verificare_Scutire::printRows);
    // The window and the grid grow by the same extra width, which keeps the grid's margins;
    // heights stay as designed.
    const ui::LayoutExtra extra{session().LayoutExtraWidth, session().LayoutExtraHeight};
    extra.grow(this, Qt::Horizontal);
    extra.grow(m_grid, Qt::Horizontal);
}

bool Frm_Verificare_Scutire::apply(const Request& request)
{
    m_group = request.group;
    // Clearing the result is what lets check() run again for the new group.
    m_rows.reset();
    const auto mirror = [this](const char* name, const QString& text) {
        // The pointer is used without a test, so each name passed below must be among those the
        // constructor created.
        findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
    };
    mirror("TXT_Codvama", m_group.Cod_Vama);
    mirror("TXT_CodFurnizor", m_group.Cod_Furnizor);
    mirror("TXT_FelImport", m_group.Fel_Import);
    // An invalid date, like a missing number further down, is mirrored as an empty text; the check
    // itself still receives m_group with the original values.
    mirror("TXT_DVData", m_group.DV_Data.isValid() ? DisplayFormat::shortDate(m_group.DV_Data) : QString());
    mirror("TXT_Moneda", m_group.Moneda);
    mirror("TXT_DocTransport", m_group.Doc_Transport);
    mirror("TXT_DVNumar", m_group.DV_Numar.value_or(QString()));
    check();
    // A failed check is reported inside the window and does not change this result, so the dialog
    // opens in that case too.
    return true;
}

void Frm_Verificare_Scutire::check()
{
    if (m_rows)
        return; // once per opening
    try {
        m_rows = stock::exceededExemptionLines(firmDatabase(), m_group);
    } catch (const std::exception& e) {
        // Only a database error has a native code; for other exceptions the code stays empty and
        // just the text follows.
        const auto* dbError = dynamic_cast<const db::DbError*>(&e);
        const QString text = QStringLiteral("Eroare: ") + (dbError ? dbError->nativeCode() : QString())
                             + QStringLiteral("\r\n") + ui::errorText(e);
        // An empty result marks the check as done, so check() will not repeat it until apply()
        // clears it. showRows() must not be reached with it, because zero rows would be shown as a
        // passed check.
        m_rows = db::ResultSet();
        m_grid->setVisible(false);
        m_excel->setVisible(false);
        m_print->setVisible(false);
        // The box holds a single line, so the line break is folded into a space here, while the
        // message box below keeps the two-line text.
        m_message->setText(text.simplified());
        m_message->setVisible(true);
        ui::MessageBox::show(text, ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Error);
        return;
    }
    showRows();
}

// Needs m_rows to hold a value. Sets the visibility in both directions, so a grid hidden by an
// earlier apply() comes back when there are rows.
void Frm_Verificare_Scutire::showRows()
{
    const bool none = m_rows->rowCount() == 0;
    m_grid->setVisible(!none);
    m_excel->setVisible(!none);
    m_print->setVisible(!none);
    m_message->setVisible(none);
    if (none) {
        m_message->setText(QStringLiteral("VERIFICARE OK"));
        return;
    }
    // Binding comes first, because the loop below reads each bound column, replaces only its
    // caption, width, alignment, format and lock, and writes it back.
    ui::BindGridToResultSet(*m_grid, *m_rows);
    m_grid->setHeadingsBold(true);
    m_grid->setHeadingAlignment(Qt::AlignCenter);
    m_grid->setHeadingLines(2);
    m_grid->setAlternatingRowColours(true);
    int c = 0;
    for (const ExemptionCheckColumn& e : kExemptionCheckColumns) {
        ui::GridColumn column = m_grid->column(c);
        column.caption = QString::fromLatin1(e.caption);
        column.widthTwips = e.width;
        column.alignment = e.alignment;
        column.format = e.amount ? QStringLiteral("##,##0.00") : QString();
        column.locked = true;
        m_grid->setColumn(c++, column);
    }
}

void Frm_Verificare_Scutire::exportRows()
{
    if (m_rows)
        ui::ExportToExcel(*m_rows, this, objectName());
}

void Frm_Verificare_Scutire::printRows()
{
    ui::PrintGridOptions options = GridSettings::printOptions(session(), windowTitle(), QString());
    // No page text is passed above; the header repeats the preview title that the options already
    // carry.
    options.pageHeader = options.previewTitle();
    options.orientation = 2;
    options.leftMarginTwips = 567;
    options.rightMarginTwips = 567;
    options.topMarginTwips = 400;
    options.bottomMarginTwips = 100;
    options.zoomPercent = 68;
    options.footerTabs = 13;
    ui::PrintGridPreview(*m_grid, options, this);
}

} // namespace tarvix
