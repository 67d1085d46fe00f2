#pragma once

#include "declarations/logic/ParcelRequest.h"
#include "declarations/logic/ParcelTransfer.h"

#include "database/Database.h"
#include "firmui/FirmWindow.h"

#include <QDialog>

class QLabel;

namespace tarvix::ui {
class CommandButton;
class DataGrid;
} // namespace tarvix::ui

namespace tarvix {

// "Transfer - Colet Vama Rovev" (modal): the parcel for the customs office, opened by "Colet
// V.Rovev" of a discharge register for its selected declaration. Opening claims the parcel for
// the current firm and lists the declarations of the window's kind that it holds; "Adauga la cele
// existente" puts the declaration into the parcel beside them, "Sterge cele existente si Adauga"
// in their place; each shows the transfer's one message and lists the parcel again. The window
// keeps the parcel file open until it closes. A parcel that cannot be opened is reported and the
// window does not open.
class Frm_Colet : public QDialog, private FirmWindow {
    Q_OBJECT
public:
    using Request = declarations::ParcelRequest;

    explicit Frm_Colet(QWidget* parent = nullptr);
    ~Frm_Colet() override;

    bool apply(const Request& request);

    // The two commands; the transfer's outcome after its message was shown.
    declarations::ParcelTransferOutcome add(bool keepExisting);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void listParcel();

    Request m_request;
    db::Database m_parcel;
    QLabel* m_title = nullptr;
    ui::DataGrid* m_list = nullptr;
};

} // namespace tarvix
