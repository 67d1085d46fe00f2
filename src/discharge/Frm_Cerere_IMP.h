#pragma once

#include "RequestWindowParts.h"

#include "discharge/logic/ImportCustomsRequest.h"

#include "firmui/FirmWindow.h"

#include <QWidget>

class QLineEdit;

namespace tarvix {

// "Cerere IMP": the import request of one entry's declaration. Opened for an entry it fills the
// addressee ("BIROUL VAMAL " and the office's name), the declaration, transport document, term,
// guarantee letter, operation kind and regime anew (empty where the entry has none); for
// another declaration the registration boxes are emptied too. Nothing is stored. "Tipareste"
// remembers the signatories, refuses a date that does not read naming its box, and shows
// "CERERE_IMP".
class Frm_Cerere_IMP : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = discharge::ImportCustomsRequest;

    explicit Frm_Cerere_IMP(QWidget* parent = nullptr);

    bool apply(const Request& request);
    bool print();
    reports::ImpRequestBoxes boxes() const;

private:
    std::optional<db::DeclarationKey> m_shown;
    QLineEdit* m_office = nullptr;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_officeCode = nullptr;
    QLineEdit* m_dvot = nullptr;
    QLineEdit* m_dvotDate = nullptr;
    QLineEdit* m_transport = nullptr;
    QLineEdit* m_term = nullptr;
    QLineEdit* m_letter = nullptr;
    QLineEdit* m_regime = nullptr;
    QLineEdit* m_kind = nullptr;
    QLineEdit* m_letterDate = nullptr;
    requestwindow::Signatories m_signatories;
};

} // namespace tarvix
