#pragma once

#include "discharge/logic/DeclarationNumberingRequest.h"

#include "firmui/FirmWindow.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace tarvix::ui {
class CommandButton;
class DataGrid;
} // namespace tarvix::ui

namespace tarvix {

// The numbering dialog (modal), "Numar / Data - Declaratie Vamala": the declaration's number
// and date (checked as "Numar DV" and "Data DV"), or for a register's registration "Numar Inreg
// BV" and "Data Inreg BV" under "Setare Numar - Data Inregistrare BV". OK checks both boxes (the date's first), reads the date in
// the user's notation (a date it cannot read is refused naming its box) and writes in one
// transaction; a refused or failed write leaves the dialog open with what was typed.
class Frm_DVNumar : public QDialog, private FirmWindow {
    Q_OBJECT
public:
    using Request = DeclarationNumberingRequest;

    explicit Frm_DVNumar(QWidget* parent = nullptr);
    bool apply(const Request& request);

    // The OK of the use the dialog was opened for; true when it wrote and closed.
    bool confirm();

private:
    void placeLabels();
    bool write(const QDate& date);

    Request m_request;
    QLabel* m_numberLabel = nullptr;
    QLabel* m_dateLabel = nullptr;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_date = nullptr;
    ui::DataGrid* m_differences = nullptr;
    QList<ui::CommandButton*> m_ok;
};

// Loads the dialog with the request and shows it modal; returns when it closes.
void openNumberingDialog(const DeclarationNumberingRequest& request);

} // namespace tarvix
