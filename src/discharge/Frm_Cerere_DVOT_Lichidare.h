#pragma once

#include "RequestWindowParts.h"

#include "discharge/logic/DvotLiquidationRequest.h"

#include "firmui/FirmWindow.h"

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace tarvix {

// "Cerere lichidare DVOT": the liquidation request of one DVOT. Opened for a declaration it
// fills every declaration and registration box anew (a box whose column is Null stays empty);
// the signatories keep what was typed. "Tipareste" remembers the signatories, stores the
// registration on the declaration's entries when both its boxes are filled, and shows
// "CERERE_DVOT"; a registration that cannot be stored is shown and nothing is printed.
class Frm_Cerere_DVOT_Lichidare : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = discharge::DvotLiquidationRequest;

    explicit Frm_Cerere_DVOT_Lichidare(QWidget* parent = nullptr);

    bool apply(const Request& request);
    // "Tipareste"; false when it stopped before the printout.
    bool print();
    reports::DvotLiquidationBoxes boxes() const;

private:
    bool m_filled = false;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_office = nullptr;
    QLineEdit* m_dvot = nullptr;
    QLineEdit* m_dvotDate = nullptr;
    QLineEdit* m_authorisation = nullptr;
    QLineEdit* m_term = nullptr;
    QLineEdit* m_guarantee = nullptr;
    QPlainTextEdit* m_list = nullptr;
    QLineEdit* m_regime = nullptr;
    QLineEdit* m_kind = nullptr;
    requestwindow::Signatories m_signatories;
};

} // namespace tarvix
