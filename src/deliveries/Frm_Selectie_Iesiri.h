#pragma once

#include "widgets/DocumentSelectionDialog.h"
#include "firmui/FirmWindow.h"

namespace tarvix {

// "Selectare": narrows the delivery list to one year of the delivery date and/or one kind of
// consumed goods (MA, PF, ALTELE), then opens the list with that choice. Neither is required.
class Frm_Selectie_Iesiri : public ui::DocumentSelectionDialog, private FirmWindow {
    Q_OBJECT
public:
    explicit Frm_Selectie_Iesiri(QWidget* parent = nullptr);

protected:
    bool openList(const db::DocumentListFilter& choice) override;
};

} // namespace tarvix
