#pragma once

#include "takeover/logic/TakeOverDelivery.h"
#include "takeover/logic/TakeOverWindowRequests.h"

#include "firmui/FirmWindow.h"

#include <QDialog>
#include <QList>

#include <optional>

class QLabel;

namespace tarvix::ui {
class CommandButton;
}

namespace tarvix {

class DeliveryHeaderPanel;

// "PRELUARE DATE  ----  Iesiri": the header of the one delivery that the buffer's rows become,
// with the defaults of its lines and new articles. It opens with the header typed last time
// (the remembered values), its code lists bound and its fields laid out by the customs
// operation and transfer boxes. "Preluare" checks the header (the customs office first, then
// the controls in the window's order), remembers it whether or not a check failed, and takes
// the buffer over into one delivery in one transaction, reporting on the message line; the
// window stays open whatever the outcome.
class Frm_Iesiri_Tampon : public QDialog, private FirmWindow {
    Q_OBJECT
public:
    using Request = DeliveryTakeOverRequest;

    explicit Frm_Iesiri_Tampon(QWidget* parent = nullptr);
    ~Frm_Iesiri_Tampon() override;

    // Binds the lists, restores the remembered values and lays the fields out.
    void apply(const Request& request);

    // "Preluare".
    void takeOver();

    // The header controls in the window's order: the order of the remembered file's lines and
    // of the required checks.
    const QList<QWidget*>& controlOrder() const { return m_order; }
    DeliveryHeaderPanel* headerPanel() const { return m_header; }

private:
    void customsClicked();
    // The first missing required control is named (the customs office first); false then.
    bool headerComplete() const;
    std::optional<takeover::DeliveryTakeOverHeader> typedHeader() const;
    takeover::DeliveryTakeOverDefaults typedDefaults() const;
    void say(const QString& text);

    DeliveryHeaderPanel* m_header = nullptr;
    QList<QWidget*> m_order;
    QLabel* m_message = nullptr;
    ui::CommandButton* m_takeOver = nullptr;
    ui::CommandButton* m_cancel = nullptr;
    Request m_request;
};

} // namespace tarvix
