#pragma once

#include "discharge/logic/DischargeSelectionRequest.h"

#include "firmui/FirmWindow.h"

#include <QWidget>

class QComboBox;

namespace tarvix {

// "Selectare": the year, month and regime of a discharge register (each may stay empty: no
// restriction). The month list is rebuilt when the year box is left, and emptied when the year
// is; OK opens the DVOT register or the DVE register for the selection and closes.
class Frm_Selectie_Deblocari : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = DischargeSelectionRequest;

    explicit Frm_Selectie_Deblocari(QWidget* parent = nullptr);
    bool apply(const Request& request);

    // The month list for the year box's year (empty without a year).
    void refillMonths();
    void confirm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_imports = true;
    QComboBox* m_year = nullptr;
    QComboBox* m_month = nullptr;
    QComboBox* m_regime = nullptr;
};

} // namespace tarvix
