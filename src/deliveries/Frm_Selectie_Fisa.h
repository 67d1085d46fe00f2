#pragma once

#include "deliveries/logic/TechSheetPickerRequest.h"

#include <QWidget>
#include "firmui/FirmWindow.h"

namespace tarvix::ui {
class CommandButton;
class LookupCombo;
} // namespace tarvix::ui

namespace tarvix {

// "Selectie Fisa Produs Finit": picks a finished product that has a technological sheet, to open
// it in the sheet editor ("Modifica", after which the dialog closes) or to delete it ("Sterge
// Fisa", after which the list is read again so that several can go in a row).
class Frm_Selectie_Fisa : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = TechSheetPickerRequest;

    explicit Frm_Selectie_Fisa(QWidget* parent = nullptr);

    void apply(const Request& request);

    // Reads the products with a sheet; a failure is shown and leaves the list empty.
    void reload();
    void openSheet();
    void deleteSheet();

private:
    ui::LookupCombo* m_product = nullptr;
    ui::CommandButton* m_open = nullptr;
    ui::CommandButton* m_delete = nullptr;
};

} // namespace tarvix
