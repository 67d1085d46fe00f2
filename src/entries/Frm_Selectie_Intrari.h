#pragma once

#include "widgets/DocumentSelectionDialog.h"
#include "firmui/FirmWindow.h"

namespace tarvix {

// "Selectare": narrows the entry list to one year of the entry date and/or one goods kind (MA,
// PF, ALTELE), then opens the list with that choice. Neither is required.
class Frm_Selectie_Intrari : public ui::DocumentSelectionDialog, private FirmWindow {
    Q_OBJECT
public:
    explicit Frm_Selectie_Intrari(QWidget* parent = nullptr);

protected:
    bool openList(const db::DocumentListFilter& choice) override;
};

} // namespace tarvix
