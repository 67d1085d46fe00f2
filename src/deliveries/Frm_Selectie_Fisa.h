#pragma once

#include "deliveries/logic/TechSheetPickerRequest.h"

#include "firmui/RecordPickerWindow.h"

namespace tarvix {

// "Selectie Fisa Produs Finit": picks a finished product that has a technological sheet, to open
// it in the sheet editor ("Modifica", after which the dialog closes) or to delete it ("Sterge
// Fisa", after which the list is read again so that several can go in a row).
class Frm_Selectie_Fisa : public ui::RecordPickerWindow {
    Q_OBJECT
public:
    using Request = TechSheetPickerRequest;

    explicit Frm_Selectie_Fisa(QWidget* parent = nullptr);

    void apply(const Request& request);

private:
    db::ResultSet readRows(const db::Database& firm) const override;
    void openRecord(const QString& code) override;
    QString deleteQuestion(const QString& code) const override;
    void deleteRecord(const db::Database& firm, const QString& code) const override;
};

} // namespace tarvix
