#pragma once

#include "deliveries/logic/ClosingRequests.h"

#include <QWidget>
#include "firmui/FirmWindow.h"

class QLineEdit;

namespace tarvix::ui {
class LookupCombo;
}

namespace tarvix {

// "Transformare in IM4  //  Optiuni Deseuri": the number, date and customs operation kind of the
// new delivery that a closed delivery's waste becomes; "OK - Transforma Deseuri" makes it unless
// a delivery under that key exists already, and closes the dialog.
class Frm_Deseuri_Optiune : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = deliveries::WasteDeliveryRequest;

    explicit Frm_Deseuri_Optiune(QWidget* parent = nullptr);

    void apply(const Request& request);
    // False when refused or failed (shown; the dialog stays).
    bool confirm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void kindChosen();

    db::DeliveryKey m_closed;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_date = nullptr;
    ui::LookupCombo* m_kind = nullptr;
    QLineEdit* m_operation = nullptr;
    QLineEdit* m_regime = nullptr;
};

} // namespace tarvix
