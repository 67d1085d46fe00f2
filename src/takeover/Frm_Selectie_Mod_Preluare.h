#pragma once

#include "takeover/logic/ImportModelPickerRequest.h"

#include "firmui/RecordPickerWindow.h"

namespace tarvix {

// "Selectie Mod Preluare": picks an import model by its name, to open it in the model editor
// ("Modifica", after which the picker closes) or to delete it ("Sterge Fisa", after which the
// list is read again so that several can go in a row). The opener shows one of the two.
class Frm_Selectie_Mod_Preluare : public ui::RecordPickerWindow {
    Q_OBJECT
public:
    using Request = ImportModelPickerRequest;

    explicit Frm_Selectie_Mod_Preluare(QWidget* parent = nullptr);

    void apply(const Request& request);

private:
    db::ResultSet readRows(const db::Database& firm) const override;
    void openRecord(const QString& name) override;
    QString deleteQuestion(const QString& name) const override;
    void deleteRecord(const db::Database& firm, const QString& name) const override;
};

} // namespace tarvix
