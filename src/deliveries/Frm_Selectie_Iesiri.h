#pragma once

#include "deliveries/logic/DeliveryListFilter.h"

#include <QWidget>

class QComboBox;

namespace tarvix {

// "Selectare": narrows the delivery list to one year of the delivery date and/or one kind of
// consumed goods (MA, PF, ALTELE), then opens the list with that choice. Neither is required.
class Frm_Selectie_Iesiri : public QWidget {
    Q_OBJECT
public:
    explicit Frm_Selectie_Iesiri(QWidget* parent = nullptr);

    // The choice as the two lists hold it.
    deliveries::DeliveryListFilter choice() const;
    // "OK": closes every other window but the main window, opens the list with the choice and
    // closes this dialog. False when the list could not be opened (the dialog stays open).
    bool confirm();

private:
    void fillYears();

    QComboBox* m_year = nullptr;
    QComboBox* m_goods = nullptr;
};

} // namespace tarvix
