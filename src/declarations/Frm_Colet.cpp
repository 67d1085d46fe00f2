/*
 * Shows the declarations held in a parcel file and transfers one more into it. apply() must run
 * first: it stores the request, opens and claims the parcel and fills the list, and the two
 * commands then work on that open parcel through add(). The request's flag fromImports decides the
 * title, the kind of rows listed and the transfer called. The parcel handle is a member, released
 * on close or in the destructor.
 */
#include "Frm_Colet.h"

#include "declarations/logic/ParcelFile.h"
#include "session/AppState.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ReadOnlyList.h"
#include "widgets/ResultSetBinding.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>

namespace tarvix {

using declarations::ParcelTransferOutcome;

Frm_Colet::Frm_Colet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Colet"));
    setWindowTitle(QStringLiteral("Transfer - Colet Vama Rovev"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    resize(ui::twips(6360), ui::twips(5160));
    m_title = ui::placeTwips(new QLabel(this), QStringLiteral("Lbl_Mesaj"), 120, 120, 6000, 285);
    m_list = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("ListaColet"), 120, 480, 6000, 3240);
    ui::ReadOnlyList(*m_list);
    auto* add = ui::placeTwips(new ui::CommandButton(QStringLiteral("Adauga la cele existente"), this),
                               QStringLiteral("CmdAdd"), 120, 3840, 2940, 495);
    auto* replace = ui::placeTwips(new ui::CommandButton(QStringLiteral("Sterge cele existente si Adauga"), this),
                                   QStringLiteral("CmdDeleteAdd"), 3180, 3840, 2940, 495);
    auto* cancel = ui::placeTwips(new ui::CommandButton(QStringLiteral("Renunta"), this), QStringLiteral("CmdRenunta"),
                                  120, 4440, 6000, 495);
    for (ui::CommandButton* button : {add, replace, cancel})
        button->setPlain(0x00FFFFC0);
    // The local button pointer add hides the method of that name, so the lambdas call it through
    // this.
    connect(add, &QPushButton::clicked, this, [this] { this->add(true); });
    connect(replace, &QPushButton::clicked, this, [this] { this->add(false); });
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

// Deleting the dialog without closing it sends no close event, and after a failed claim in apply()
// the parcel may still be open, so the handle is released here too.
Frm_Colet::~Frm_Colet()
{
    if (m_parcel.isValid())
        m_parcel.close();
}

// The request is stored before anything else because listParcel() and add() read it. False means
// that opening or claiming failed; an error while listing is only shown, and the result is still
// true.
bool Frm_Colet::apply(const Request& request)
{
    m_request = request;
    try {
        m_parcel = declarations::openParcel();
        declarations::claimParcel(m_parcel, firmFiscalCode(), session().CurrentFirmName);
    } catch (const std::exception& e) {
        ui::MessageBox::error(declarations::parcelErrorText(e));
        return false;
    }
    m_title->setText(request.fromImports ? QStringLiteral("Lista DVOT-urilor din Colet")
                                         : QStringLiteral("Lista Op de inchidere din Colet"));
    listParcel();
    return true;
}

// The firm code, login, parcel variant and date are gathered anew at each call. The outcome's kind
// picks only the title and icon of the message; the list is read again after every outcome, a
// failed one included.
ParcelTransferOutcome Frm_Colet::add(bool keepExisting)
{
    declarations::ParcelSession parcelSession;
    parcelSession.fiscalCode = firmFiscalCode();
    parcelSession.login = loginUser();
    parcelSession.detailed = session().ParcelLongVariant;
    parcelSession.today = QDate::currentDate();
    const ParcelTransferOutcome outcome =
        m_request.fromImports
            ? declarations::transferImportToParcel(m_parcel, firmDatabase(), m_request.declaration, keepExisting,
                                                   m_request.refundOnDischarge, parcelSession)
            : declarations::transferExportToParcel(m_parcel, firmDatabase(), m_request.declaration, keepExisting,
                                                   parcelSession);
    using Kind = ParcelTransferOutcome::Kind;
    switch (outcome.kind) {
    case Kind::Transferred:
    case Kind::NothingToTransfer:
        ui::MessageBox::show(outcome.message, QStringLiteral("MESAJ"), ui::MessageBox::Icon::Information);
        break;
    case Kind::AlreadyInParcel:
        ui::MessageBox::show(outcome.message, QStringLiteral("MESAJ"), ui::MessageBox::Icon::Error);
        break;
    case Kind::Failed:
        ui::MessageBox::show(outcome.message, QStringLiteral("EROARE"), ui::MessageBox::Icon::Error);
        break;
    }
    // Pending events, such as repaints due after the message box, are handled before the list is
    // read again.
    if (keepExisting)
        QCoreApplication::processEvents();
    listParcel();
    return outcome;
}

// A failed read leaves the grid as it was, since binding happens only after the rows have arrived.
// Columns 0 to 2 then get caption, width and lock by position, so the order of this table must
// match the field order of parcelDeclarations().
void Frm_Colet::listParcel()
{
    db::ResultSet rows;
    try {
        rows = declarations::parcelDeclarations(m_parcel, m_request.fromImports);
    } catch (const std::exception& e) {
        ui::MessageBox::error(declarations::parcelErrorText(e));
        return;
    }
    ui::BindGridToResultSet(*m_list, rows);
    const struct {
        const char* caption;
        int width;
        Qt::Alignment alignment;
    } columns[] = {{"DV Numar", 1800, Qt::AlignLeft}, {"DV Data", 1500, Qt::AlignCenter}, {"Regim", 1000, Qt::AlignLeft}};
    for (int c = 0; c < 3; ++c) {
        ui::GridColumn column;
        column.caption = QString::fromLatin1(columns[c].caption);
        column.widthTwips = columns[c].width;
        column.alignment = columns[c].alignment;
        column.locked = true;
        m_list->setColumn(c, column);
    }
}

void Frm_Colet::closeEvent(QCloseEvent* event)
{
    if (m_parcel.isValid())
        m_parcel.close();
    event->accept();
    QDialog::closeEvent(event);
}

} // namespace tarvix
