/*
 * Lets the user tick deliveries in an in-memory list and turns the ticked ones into the lines of
 * one export invoice. apply has to succeed first: it keeps the invoice key, fills the calculation
 * modes, reads the deliveries and binds them to the grid. takeOver then reads the ticks back from
 * the same record set, so the grid and the code share m_list instead of passing a selection
 * around. The lines are written by takeOverDeliveries, and the window for the invoice's lines
 * follows both after a take-over and after the user declines to replace existing lines.
 */
#include "Frm_Fact_Exp_Preluare.h"

#include "invoices/logic/InvoiceTakeOver.h"

#include "core/CodePage.h"
#include "database/MakeUpdatableCopy.h"
#include "database/RecordSet.h"
#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/ComboItemFile.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/RecordSetModel.h"
#include "widgets/ShowError.h"
#include "widgets/VbColor.h"
#include "widgets/WaitCursor.h"
#include "widgets/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>

namespace tarvix::invoices {

using ui::MessageBox;

namespace {

// The same zero-based index serves the record set and the grid; columns 0 to 3 before it are the
// delivery key that takeOver reads.
constexpr int kTickColumn = 4;

QVariant takeOverListValue(const db::RecordSet& rows, int row, int column)
{
    return rows.value(row, column);
}

} // namespace

Frm_Fact_Exp_Preluare::Frm_Fact_Exp_Preluare(QWidget* parent) : QDialog(parent)
{
    setObjectName(ui::windowNameOf<Request>());
    setWindowTitle(QStringLiteral("Facturi Export - Preluare Iesiri"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    resize(ui::twips(6780), ui::twips(6555));

    m_waste = ui::placeTwips(new QCheckBox(QStringLiteral("Valoare Materiale cu deseuri incluse"), this),
                             QStringLiteral("Consum_Brut"), 600, 1080, 5055, 315);
    m_waste->setStyleSheet(QStringLiteral("QCheckBox { color: %1; }").arg(ui::vbColor(0x00FF0000).name()));
    m_waste->setChecked(true);
    auto* label = ui::placeTwips(new QLabel(QStringLiteral("Modul de calcul a valorilor ce se vor incasa"), this),
                                 QStringLiteral("Label1"), 600, 1680, 5055, 255);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(ui::vbColor(0x000000FF).name()));
    m_modes = ui::placeTwips(new QComboBox(this), QStringLiteral("CMB_ModCalcul"), 600, 1920, 5055, 315);
    m_modes->setEditable(false);
    // The list takes the window's width less a margin (the design's 5895 from 480 left no room for
    // the invoices a delivery is on).
    m_grid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("Lista_Exp_Iesiri"), 240, 2640, 6300, 2175);
    m_ok = ui::placeTwips(new ui::CommandButton(QStringLiteral("OK - Preluare Date"), this), QStringLiteral("CmdPreluare"),
                          2280, 5160, 1815, 375);
    QFont bold = m_ok->font();
    bold.setBold(true);
    m_ok->setFont(bold);
    connect(m_ok, &QPushButton::clicked, this, &Frm_Fact_Exp_Preluare::takeOver);
    setTabOrder(m_waste, m_modes);
    setTabOrder(m_modes, m_grid);
    setTabOrder(m_grid, m_ok);
}

Frm_Fact_Exp_Preluare::~Frm_Fact_Exp_Preluare()
{
    // The model keeps a raw pointer to the records in m_list and, as a child of this dialog,
    // outlives that member. So the grid is cut from the model first and the model from the records
    // second, and nothing reads freed rows during teardown.
    m_grid->setSourceModel(nullptr);
    if (m_model)
        m_model->setRecordSet(nullptr);
}

// The modes are checked before the database is read, so a missing mode file ends the call early.
// On either failure m_model is still null, which the destructor allows for.
bool Frm_Fact_Exp_Preluare::apply(const Request& request)
{
    m_invoice = request.key;
    const CodePage codePage = session().exchangeCodePage();
    // The item file is found by this window's object name and the combo's name, so changing the
    // object name set in the constructor would lose the list.
    ui::fillComboFromItemFile(*m_modes, objectName(), QStringLiteral("CMB_ModCalcul"), codePage);
    if (m_modes->count() == 0) {
        MessageBox::error(QStringLiteral("Lipseste lista modurilor de calcul (ComboBox/%1.CMB_ModCalcul.txt).")
                              .arg(objectName()));
        return false;
    }
    try {
        ui::WaitCursor wait;
        m_list = db::MakeUpdatableCopy(offeredDeliveries(firmDatabase(), m_invoice));
    } catch (const std::exception& e) {
        ui::showError(e, QString(), this);
        return false;
    }
    m_model = new ui::RecordSetModel(m_list.get(), this);
    ui::BindGridToRecordSet(*m_grid, *m_model, [] { return commonDatabase(); });
    m_grid->setAllowAddNew(false);
    m_grid->setAllowDelete(false);
    // Columns are locked unless changed afterwards, and the tick is the one unlocked. takeOver
    // reads columns 0 to 3 back as the key, so an edited cell there would name another delivery.
    const auto column = [](const QString& caption, int width, Qt::Alignment align) {
        ui::GridColumn c;
        c.caption = caption;
        c.widthTwips = width;
        c.alignment = align;
        c.locked = true;
        return c;
    };
    m_grid->setColumn(0, column(QStringLiteral("Doc Numar"), 1100, Qt::AlignLeft));
    ui::GridColumn date = column(QStringLiteral("Doc Data"), 1000, Qt::AlignCenter);
    date.format = QStringLiteral("Short Date");
    m_grid->setColumn(1, date);
    m_grid->setColumn(2, column(QStringLiteral("Magazia Consum"), 900, Qt::AlignLeft));
    m_grid->setColumn(3, column(QStringLiteral("Marfa Consum"), 900, Qt::AlignLeft));
    ui::GridColumn tick = column(QStringLiteral("Se va Prelua"), 1000, Qt::AlignCenter);
    tick.locked = false;
    tick.checkBox = true;
    tick.backColor = 0x000000FF;
    m_grid->setColumn(kTickColumn, tick);
    m_grid->setColumn(5, column(QStringLiteral("Pe Factura"), 1000, Qt::AlignLeft));
    // Headings on two lines, so that every column stands whole inside the list; the invoices a
    // delivery is on take the room that is left.
    m_grid->setHeadingLines(2);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    return true;
}

void Frm_Fact_Exp_Preluare::takeOver()
{
    // Null until apply has read the deliveries.
    if (!m_list)
        return;
    if (ui::CheckRequired(m_invoice.Document_Numar, QString(), 0) || !m_invoice.Document_Data.isValid()
        || ui::CheckRequired(m_modes->currentText(), QString(), 0))
        return;
    TakeOverChoice choice;
    choice.invoice = m_invoice;
    // The mode is taken from the entry's text and not its position, so entries may be reordered in
    // the item file.
    choice.modeCode = modeCodeOfEntry(m_modes->currentText());
    choice.withWaste = m_waste->isChecked();
    choice.currencyDecimals = session().CurrencyRoundingDecimals;
    for (int row = 0; row < m_list->rowCount(); ++row) {
        if (!takeOverListValue(*m_list, row, kTickColumn).toBool())
            continue;
        // The key is filled by position: document number, date, then the two consumption codes.
        // With ticks on rows 0 and 2 of three, the list holds those two keys in grid order.
        choice.deliveries << db::DeliveryKey{takeOverListValue(*m_list, row, 0).toString(),
                                             takeOverListValue(*m_list, row, 1).toDate(),
                                             takeOverListValue(*m_list, row, 2).toString(),
                                             takeOverListValue(*m_list, row, 3).toString()};
    }
    if (choice.deliveries.isEmpty()) {
        MessageBox::show(QStringLiteral("Nu sa selectat nici o iesire"), QStringLiteral("Mesaj"),
                         MessageBox::Icon::Warning, MessageBox::Buttons::Ok, this);
        return;
    }
    int count = 0;
    try {
        if (invoiceLineCount(firmDatabase(), m_invoice) > 0) {
            const MessageBox::Answer answer = MessageBox::showWithDefault(
                QStringLiteral("Exista deja inregistrari pt aceasta factura\r\nACESTEA VOR FI STERSE\r\nCONTINUATI ?"),
                MessageBox::titleQuestion(), MessageBox::Icon::None, MessageBox::Buttons::YesNoCancel,
                MessageBox::Answer::No, this);
            // No, Cancel and closing the question all count as declining: the old lines stay and
            // are opened as they are. No is the default button.
            if (answer != MessageBox::Answer::Yes) {
                openLines();
                close();
                return;
            }
            // Set after an explicit Yes alone, since it allows the existing lines to be deleted.
            choice.replaceLines = true;
        }
        ui::WaitCursor wait;
        count = takeOverDeliveries(firmDatabase(), choice);
    } catch (const std::exception& e) {
        // The window stays open with its ticks, so the user can try again.
        ui::showError(e, QString(), this);
        return;
    }
    MessageBox::show(QStringLiteral("Au fost transferate : %1  pozitii").arg(count), MessageBox::titleMessage(),
                     MessageBox::Icon::Information, MessageBox::Buttons::Ok, this);
    // Closing hides this modal dialog before the lines window comes up. The deletion it triggers
    // is deferred, so openLines can still read m_invoice.
    close();
    openLines();
}

// The false in the request opens the lines for editing; the invoice header window passes true
// there in its View mode.
void Frm_Fact_Exp_Preluare::openLines()
{
    // This window may be closing: the request carries its own copy of the key.
    const ExportInvoiceLinesRequest request{m_invoice, false};
    ui::WindowRegistry::instance().execModal(request);
}

} // namespace tarvix::invoices
