#pragma once

#include "RequestWindowParts.h"

#include "discharge/logic/DveCustomsRequest.h"

#include "firmui/FirmWindow.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace tarvix {

// "Cerere DVE": the request about one closing declaration. Opened for a declaration it fills
// every declaration and registration box anew and ticks "Afiseaza sume" only for a DVE that
// releases a guarantee, so that no amount of another DVE prints on it; the signatories keep what
// was typed. "Tipareste" remembers the signatories, stores the registration on the DVE's
// deliveries when both its boxes are filled, and shows "CERERE_DVE".
class Frm_Cerere_DVE : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = discharge::DveCustomsRequest;

    explicit Frm_Cerere_DVE(QWidget* parent = nullptr);

    bool apply(const Request& request);
    bool print();
    reports::DveRequestBoxes boxes() const;

private:
    bool m_filled = false;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_office = nullptr;
    QLineEdit* m_dve = nullptr;
    QLineEdit* m_dveDate = nullptr;
    QLineEdit* m_guarantee = nullptr;
    QPlainTextEdit* m_list = nullptr;
    QCheckBox* m_showAmounts = nullptr;
    QLineEdit* m_operation = nullptr;
    QLineEdit* m_regime = nullptr;
    QLineEdit* m_kind = nullptr;
    requestwindow::Signatories m_signatories;
};

// "exportat" for an operation kind that ends in 1, 2 or 3 (EX1, EX2, EX3), else "importat".
QString dveOperationWord(const QString& operationKind);

} // namespace tarvix
