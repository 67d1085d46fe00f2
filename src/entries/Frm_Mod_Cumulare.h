#pragma once

#include "entries/logic/CumulationModeRequest.h"

#include <QWidget>
#include "firmui/FirmWindow.h"

class QRadioButton;

namespace tarvix {

// "Selectie cumulare / doar pentru IM4": how the articles of one declaration group cumulate,
// normally or kept apart per document. "OK" records the choice for every entry of the group
// (CumulPeDoc) and closes; a failure is shown and the dialog stays. Closing records nothing.
class Frm_Mod_Cumulare : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = entries::CumulationModeRequest;

    explicit Frm_Mod_Cumulare(QWidget* parent = nullptr);

    bool apply(const Request& request);
    // "OK"; false when the choice could not be recorded.
    bool confirm();

private:
    db::DvGroupKey m_group;
    QRadioButton* m_normal = nullptr;
    QRadioButton* m_perDocument = nullptr;
};

} // namespace tarvix
