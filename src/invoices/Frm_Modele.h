#pragma once

#include "InvoiceRequests.h"

#include <QWidget>

class QComboBox;

namespace tarvix {

// The model picker of a new export invoice: "INTRODUCERE MANUALA" (a blank invoice) and the
// saved models. "OK" opens the header of a new invoice from the chosen model, "Renunta" begins
// none.
class Frm_Modele : public QWidget {
    Q_OBJECT
public:
    using Request = invoices::InvoiceModelPickerRequest;

    explicit Frm_Modele(QWidget* parent = nullptr);

    void apply(const Request& request);
    void confirm();

private:
    QComboBox* m_models = nullptr;
};

} // namespace tarvix
