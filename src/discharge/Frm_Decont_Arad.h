#pragma once

#include "RequestWindowParts.h"

#include "discharge/logic/JustificationStatementRequest.h"

#include "firmui/FirmWindow.h"

#include <QWidget>

class QLineEdit;

namespace tarvix {

// "Decont de justificare - Arad": the justification statement of one DVOT. Opened for a
// declaration it fills the declaration, its term in months (" Luni"), its customs value in lei and
// its authorisation from Intrari_Suma_Lei, and empties them (and the validity) where there is
// nothing for this declaration; the signatories keep what was typed. The declaration's number
// and date stay editable. "Tipareste" remembers the signatories and shows "DECONT_ARAD"; a
// declaration date that does not read is refused naming its box.
class Frm_Decont_Arad : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = discharge::JustificationStatementRequest;

    explicit Frm_Decont_Arad(QWidget* parent = nullptr);

    bool apply(const Request& request);
    bool print();
    reports::JustificationBoxes boxes() const;

private:
    bool m_filled = false;
    QLineEdit* m_dvot = nullptr;
    QLineEdit* m_dvotDate = nullptr;
    QLineEdit* m_authorisation = nullptr;
    QLineEdit* m_validity = nullptr;
    QLineEdit* m_term = nullptr;
    QLineEdit* m_value = nullptr;
    QLineEdit* m_office = nullptr;
    requestwindow::Signatories m_signatories;
};

} // namespace tarvix
