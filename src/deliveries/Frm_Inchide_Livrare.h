#pragma once

#include "deliveries/logic/ClosingRequests.h"

#include <QWidget>
#include "firmui/FirmWindow.h"

class QPlainTextEdit;

namespace tarvix::ui {
class CommandButton;
}

namespace tarvix {

// "Inchide Iesire": the closing console of one delivery, taken when it opens. "Verifica si
// Inchide" makes sure the delivery has its consumption filter and material need (making them
// when missing), states how many stock rows the filter admits (warning when none) and warns of
// products without need; "Inchide Iesire" then closes the delivery and, when it passes into
// another suspensive regime, has its new import entry made. Every step is written in the log. A
// closing with nothing to consume says "Nimic de consumat" and leaves the delivery open, the
// filter, need and close commands offered again. A delivery closed meanwhile is not closed
// again; a transfer that failed after the closing can be run again.
class Frm_Inchide_Livrare : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = deliveries::ClosingConsoleRequest;

    explicit Frm_Inchide_Livrare(QWidget* parent = nullptr);

    void apply(const Request& request);

    const db::DeliveryKey& key() const { return m_delivery.key; }
    QStringList logLines() const;

    // "Verifica si Inchide". False when a step failed (shown; the check can be run again).
    bool check();
    // "Inchide Iesire".
    void closeDelivery();
    // Retries the transfer of a closed delivery into another suspensive regime.
    void transfer();
    void openFilter();
    void openNeed();
    void openProductsWithoutNeed();

signals:
    // The delivery was closed: its Validat is set.
    void deliveryClosed(const db::DeliveryKey& key);

private:
    void appendLine(const QString& line);
    void showFailure();
    void closeOthers();
    bool destinationsGiven(const QVariant& goodsKind, const QVariant& warehouse) const;

    deliveries::SelectedDelivery m_delivery;
    QPlainTextEdit* m_log = nullptr;
    ui::CommandButton* m_filter = nullptr;
    ui::CommandButton* m_need = nullptr;
    ui::CommandButton* m_check = nullptr;
    ui::CommandButton* m_withoutNeed = nullptr;
    ui::CommandButton* m_close = nullptr;
    ui::CommandButton* m_transfer = nullptr;
};

} // namespace tarvix
