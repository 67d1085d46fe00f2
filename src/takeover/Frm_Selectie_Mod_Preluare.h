#pragma once

#include "takeover/logic/ImportModelPickerRequest.h"

#include "firmui/FirmWindow.h"

#include <QWidget>

namespace tarvix::ui {
class CommandButton;
class LookupCombo;
} // namespace tarvix::ui

namespace tarvix {

// "Selectie Mod Preluare": picks an import model by its name, to open it in the model editor
// ("Modifica", after which the picker closes) or to delete it ("Sterge Fisa", after which the
// list is read again so that several can go in a row). The opener shows one of the two.
class Frm_Selectie_Mod_Preluare : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = ImportModelPickerRequest;

    explicit Frm_Selectie_Mod_Preluare(QWidget* parent = nullptr);

    void apply(const Request& request);

    // Reads the models; a failure is shown and leaves the list empty.
    void reload();
    void openModel();
    void deleteModel();

private:
    ui::LookupCombo* m_model = nullptr;
    ui::CommandButton* m_open = nullptr;
    ui::CommandButton* m_delete = nullptr;
};

} // namespace tarvix
