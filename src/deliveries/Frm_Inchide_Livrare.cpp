/*
 * Runs the closing of one delivery as a console: the steps write to a read-only log, and the
 * buttons on show tell what may be done next. apply() stores the delivery and must come first,
 * because the later steps take their key from it. check() prepares the filter and the need, then
 * swaps its own button for the closing ones. closeDelivery() reads the header afresh, closes,
 * emits deliveryClosed and goes on to transfer() when the header asks for one. The work runs
 * inside these calls, so the log is repainted line by line.
 */
#include "Frm_Inchide_Livrare.h"

#include "deliveries/logic/ClosingConsoleSteps.h"
#include "deliveries/logic/ConsumptionFilter.h"
#include "deliveries/logic/ConsumptionPreparation.h"
#include "deliveries/logic/DeliveryClosing.h"

#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/Guarded.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ProgressWindow.h"

#include <optional>
#include "widgets/ShowError.h"
#include "widgets/VbColor.h"
#include "widgets/WindowRegistry.h"

#include <QPlainTextEdit>

namespace tarvix {

namespace {

const QString kConsoleStars = QString(76, u'*');
// Serves both as the object name and as the name closeOthers() spares; if the two differed, the
// console could close itself.
const QString kConsoleName = QStringLiteral("Frm_Inchide_Livrare");

// Colours are given with red in the lowest byte, so 0x0000FF00 is green and 0x000000FF is red. The
// style sheet applies to the whole log, not to single lines.
void consoleColours(QPlainTextEdit* log, quint32 fore, quint32 back)
{
    log->setStyleSheet(QStringLiteral("QPlainTextEdit { color: %1; background: %2; font-weight: bold; }")
                           .arg(ui::vbColor(fore).name(), ui::vbColor(back).name()));
}

} // namespace

Frm_Inchide_Livrare::Frm_Inchide_Livrare(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(kConsoleName);
    setWindowTitle(QStringLiteral("Inchide Iesire"));
    // The window frees itself when closed, so whoever opened it must not keep a plain pointer to
    // it.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(540, 390);
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("Txt_Mesaj"));
    m_log->setReadOnly(true);
    m_log->setGeometry(8, 8, 524, 320);
    consoleColours(m_log, 0x0000FF00, 0x00000000);

    // Buttons are 100 wide and start 106 apart (8, 114, 220, 326, 432), which leaves gaps of 6 and
    // ends at 532, level with the log's right edge.
    const auto button = [this](const QString& caption, const QString& name, quint32 colour, int left) {
        auto* b = new ui::CommandButton(caption, this);
        b->setObjectName(name);
        b->setPlain(colour);
        b->setGeometry(left, 340, 100, 36);
        return b;
    };
    m_filter = button(QStringLiteral("Filtru Consum"), QStringLiteral("CmdFiltruAntet"), 0x0080FF80, 8);
    m_need = button(QStringLiteral("Necesar"), QStringLiteral("CmdNecesar"), 0x0080FF80, 114);
    m_check = button(QStringLiteral("Verifica si Inchide"), QStringLiteral("CmdOK"), 0x0080FF80, 220);
    // The row of commands holds no wider button: this caption takes two lines.
    m_withoutNeed = button(QStringLiteral("Produse fara\nNecesar"), QStringLiteral("CmdPFFaraNecesar"), 0x0080FF80, 220);
    m_close = button(QStringLiteral("Inchide Iesire"), QStringLiteral("CmdInchide"), 0x008080FF, 326);
    m_transfer = button(QStringLiteral("Transfer Alt Regim"), QStringLiteral("CmdTransfAltRegim"), 0x008080FF, 432);
    // m_check is left out: it is the one command offered at first, and it shares its place at 220
    // with m_withoutNeed, so the two must not be visible together.
    for (ui::CommandButton* b : {m_filter, m_need, m_withoutNeed, m_close, m_transfer})
        b->hide();
    connect(m_filter, &ui::CommandButton::clicked, this, &Frm_Inchide_Livrare::openFilter);
    connect(m_need, &ui::CommandButton::clicked, this, &Frm_Inchide_Livrare::openNeed);
    connect(m_check, &ui::CommandButton::clicked, this, &Frm_Inchide_Livrare::check);
    connect(m_withoutNeed, &ui::CommandButton::clicked, this, &Frm_Inchide_Livrare::openProductsWithoutNeed);
    connect(m_close, &ui::CommandButton::clicked, this, &Frm_Inchide_Livrare::closeDelivery);
    connect(m_transfer, &ui::CommandButton::clicked, this, &Frm_Inchide_Livrare::transfer);
}

// The delivery kept here is a snapshot from the opening of the window. Its key stays valid for
// later calls, but its state may age, which is why closeDelivery() and transfer() read the header
// again.
void Frm_Inchide_Livrare::apply(const Request& request)
{
    m_delivery = request.delivery;
    m_log->setPlainText(
        QStringLiteral("Pentru a porni procedura de inchidere apasati BUTONUL [Verifica si Inchide]. . . . "));
}

// Splits by text line, not by appended entry: a message with a line break in it gives several
// items, and an empty log gives one empty string.
QStringList Frm_Inchide_Livrare::logLines() const
{
    return m_log->toPlainText().split(u'\n');
}

// The steps run without returning to the event loop, so the line is painted at once instead of
// waiting until the whole step is over.
void Frm_Inchide_Livrare::appendLine(const QString& line)
{
    m_log->appendPlainText(line);
    m_log->repaint();
}

// Turns the whole log red on white. No other method sets the colours, so they stay until the
// window is closed.
void Frm_Inchide_Livrare::showFailure()
{
    consoleColours(m_log, 0x000000FF, 0x00FFFFFF);
    m_log->repaint();
}

// Spares the main menu, the delivery list and this console. It runs before each command that opens
// a window, checks or closes, so no editor of the filter or need stays open beside the work.
void Frm_Inchide_Livrare::closeOthers()
{
    ui::WindowRegistry::instance().closeOtherFormsKeepThree(QStringLiteral("Frm_Meniu_Principal"),
                                                            QStringLiteral("Frm_Lista_Iesiri"), kConsoleName);
}

// The guided check: the filter and the need, made when missing, and a warning for product lines
// without need. A failing step is shown; the check can then be run again.
bool Frm_Inchide_Livrare::check()
{
    closeOthers();
    m_log->setFocus();
    const db::Database firm = firmDatabase();
    const db::DeliveryKey& key = m_delivery.key;
    // An exception in a step ends the lambda and makes the result false. Until the swap of buttons
    // further down, that leaves m_check in view for another run.
    return ui::guarded([&] {
        // Read once, ahead of both preparations: the filter step takes the flags whole, the need
        // step takes obtainsProducts from them.
        const deliveries::DeliveryPreparationFlags flags = deliveries::deliveryPreparationFlags(firm, key);
        appendLine(kConsoleStars);
        appendLine(QStringLiteral("Se verifica daca exista setat FILTRU CONSUM . . . . . "));
        // The callback reports a missing filter that has to be generated; the OK line depends on
        // the returned value. The need step below follows the same pattern.
        if (deliveries::ensureConsumptionFilter(firm, key, flags, true, [this] {
                appendLine(QStringLiteral("NU EXISTA FILTRU CONSUM . . . . ."));
                appendLine(QStringLiteral("Asteptati se genereaza FILTRU CONSUM . . . . ."));
            }))
            appendLine(QStringLiteral("OK EXISTA ... FILTRU CONSUM"));
        // What the filter admits, so that a filter that lets nothing be consumed is seen before
        // the close.
        const int admitted = deliveries::admittedStockRows(firm, deliveries::storedConsumptionFilter(firm, key));
        appendLine(QStringLiteral("Nr de inregistrari care satisfac conditia : ") + QString::number(admitted));
        // Zero rows is a warning, not a failure: the check goes on and still offers the close,
        // whose own result then tells that nothing was consumed.
        if (admitted == 0)
            appendLine(QStringLiteral("ATENTIE NU EXISTA INREGISTRARI CARE SATISFAC CONDITIA // NU SE POATE CONSUMA"));
        appendLine(kConsoleStars);
        appendLine(QStringLiteral("Se verifica daca exista generat NESARUL . . . . ."));
        if (deliveries::ensureMaterialNeed(firm, key, flags.obtainsProducts, {}, [this] {
                appendLine(QStringLiteral("NU EXISTA GENERAT NECESARUL . . . . ."));
                appendLine(QStringLiteral("Asteptati se genereaza NECESARUL . . . . ."));
            }))
            appendLine(QStringLiteral("OK EXISTA ... NECESAR"));
        // From here the closing commands replace the check. m_check has to go before m_withoutNeed
        // may appear, as they occupy the same spot.
        m_check->hide();
        m_filter->show();
        m_close->show();
        m_need->show();
        if (deliveries::productsWithoutNeedExist(firm, key)) {
            m_withoutNeed->show();
            appendLine(kConsoleStars);
            appendLine(QStringLiteral("ATENTIE EXISTA PRODUSE FARA NECESAR . . . . ."));
        }
        appendLine(kConsoleStars);
        appendLine(QStringLiteral("Pentru a inchide Iesirea apasati BUTONUL [Inchide Iesire]. . . . "));
    });
}

bool Frm_Inchide_Livrare::destinationsGiven(const QVariant& goodsKind, const QVariant& warehouse) const
{
    // Both are checked, so that both messages appear when both are missing.
    const bool noKind = ui::CheckRequired(goodsKind, QStringLiteral("Fel marfa destinatie"), ui::ShowRequiredMessage);
    const bool noWarehouse =
        ui::CheckRequired(warehouse, QStringLiteral("Cod magazie destinatie"), ui::ShowRequiredMessage);
    // CheckRequired answers true when the value is missing, hence the negations: a missing kind
    // with a given warehouse makes noKind true and the result false.
    return !noKind && !noWarehouse;
}

// Closes the delivery the console checked, as its header is stored now: one already closed is
// not closed again; a transfer's destination must be given before anything is closed.
void Frm_Inchide_Livrare::closeDelivery()
{
    closeOthers();
    const db::Database firm = firmDatabase();
    deliveries::ClosingHeader header;
    // The header comes from the database and not from m_delivery, so a closing or deletion made
    // since the window opened is noticed here.
    if (!ui::guarded([&] { header = deliveries::readClosingHeader(firm, m_delivery.key); }))
        return;
    if (!header.found || header.closed) {
        ui::MessageBox::show(m_delivery.documentText()
                                 + (header.found ? QStringLiteral("\r\nEste VALIDAT, nu se poate inchide din nou")
                                                 : QStringLiteral("\r\nNu mai exista.")),
                             ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Warning);
        return;
    }
    // Asked before the closing because the transfer follows it directly: once the delivery is
    // closed, a missing destination would leave the transfer undone.
    if (header.transfer && !destinationsGiven(header.destinationGoodsKind, header.destinationWarehouse))
        return;
    m_log->setFocus();
    // All commands go before the work starts, and the outcome decides which return: the filter,
    // need and close ones when nothing was consumed, m_transfer when the transfer fails, none
    // after a failed closing.
    for (ui::CommandButton* b : {m_filter, m_need, m_check, m_withoutNeed, m_close, m_transfer})
        b->hide();

    deliveries::CloseDeliveryResult result;
    {
        // The progress window shows once the closing has need rows to consume.
        std::optional<ui::ProgressWindow> progress;
        // Runs in its own block so that the progress window is destroyed before the outcome is
        // logged or a message box opens.
        result = deliveries::closeDelivery(firm, m_delivery.key, header.customsOperation,
                                           [&](int row, int rows, const QString& caption) {
                                               if (!progress) {
                                                   progress.emplace(this);
                                                   progress->show();
                                               }
                                               // The 100.0 keeps the division in floating point:
                                               // row 3 of 12 gives 25.0 and row 1 of 3 gives 33.3.
                                               // With zero rows the step is 0, which avoids a
                                               // division by zero.
                                               progress->setStep(caption, rows > 0 ? 100.0 * row / rows : 0);
                                           });
    }
    appendLine(kConsoleStars);
    appendLine(kConsoleStars);
    // Three outcomes are told apart, and the order matters because a failure carries a message
    // too: not succeeded is an error, succeeded with a message means the delivery is still open,
    // succeeded without one means it is closed.
    if (!result.Succeeded) {
        appendLine(QStringLiteral(" *************** EROARE LA INCHIDERE LIVRARE "));
        appendLine(result.message);
        showFailure();
        return;
    }
    if (!result.message.isEmpty()) {
        // Nothing was consumed and the delivery stays open: the user may mend its filter or
        // its need and close it from here.
        ui::MessageBox::show(result.message, ui::MessageBox::titleError(), ui::MessageBox::Icon::Error);
        for (ui::CommandButton* b : {m_filter, m_need, m_close})
            b->show();
        return;
    }
    appendLine(QStringLiteral("IESIRE INCHISA IN : ") + deliveries::closingSecondsText(result.ElapsedSeconds, QLocale())
               + QStringLiteral(" secunde"));
    // Sent before the transfer, since the closing already stands by then and a failing transfer
    // does not undo the signal.
    emit deliveryClosed(m_delivery.key);
    if (header.transfer)
        transfer();
}

// The transfer of the closed delivery into another suspensive regime; a failure is logged in red
// and offers to run it again.
void Frm_Inchide_Livrare::transfer()
{
    const db::Database firm = firmDatabase();
    deliveries::ClosingHeader header;
    // Read again and not handed over by closeDelivery(), because the retry button may start this
    // much later, after the destination was changed.
    if (!ui::guarded([&] { header = deliveries::readClosingHeader(firm, m_delivery.key); }))
        return;
    if (!destinationsGiven(header.destinationGoodsKind, header.destinationWarehouse))
        return;
    // Hidden during the run and shown again only in the catch below, so a transfer that succeeded
    // is not offered a second time.
    m_transfer->hide();
    appendLine(kConsoleStars);
    appendLine(QStringLiteral(" *********************** TRANSFORMARE IN ALT REGIM SUSPENSIV ***************"));
    // Caught here instead of through ui::guarded, so that the error text goes into the log and the
    // retry button can be brought back.
    try {
        appendLine(QStringLiteral("IESIRE CARE VA FI TRANSFORMATA IN ALT REGIM SUSPENSIV . . . . . "));
        appendLine(QStringLiteral("SE GENEREAZA O INTRARE (Alt regim suspensiv) . . . . . "));
        deliveries::transferToOtherRegime(firm, m_delivery.key, header.destinationWarehouse.toString(),
                                          header.destinationGoodsKind.toString(),
                                          session().DefaultCustomsOffice);
    } catch (const std::exception& e) {
        appendLine(QStringLiteral(" *************** EROARE LA TRANSFORMARE IN ALT REGIM SUSPENSIV "));
        appendLine(ui::errorText(e));
        showFailure();
        m_transfer->show();
    }
}

void Frm_Inchide_Livrare::openFilter()
{
    closeOthers();
    // This request takes the whole selected delivery, while the need and products windows are
    // given just its key.
    ui::guarded([&] { ui::WindowRegistry::instance().open(deliveries::ConsumptionFilterRequest{m_delivery}); });
}

void Frm_Inchide_Livrare::openNeed()
{
    closeOthers();
    ui::guarded([&] { ui::WindowRegistry::instance().open(deliveries::MaterialNeedRequest{m_delivery.key}); });
}

void Frm_Inchide_Livrare::openProductsWithoutNeed()
{
    closeOthers();
    ui::guarded([&] { ui::WindowRegistry::instance().open(deliveries::ProductsWithoutNeedRequest{m_delivery.key}); });
}

} // namespace tarvix
