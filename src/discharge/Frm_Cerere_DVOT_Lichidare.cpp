/*
 * Builds the window for the liquidation request of one DVOT, fills it from a request and passes
 * its boxes to the printout. The constructor creates the boxes, apply() asks about a declaration
 * that is not liquidated, reads its closings and writes the boxes, and print() runs from the
 * button. Between apply() and print() the values live only in the boxes: boxes() reads them back,
 * so text changed after filling is what gets printed. m_filled records that one request went
 * through and decides what a later declined one returns.
 */
#include "Frm_Cerere_DVOT_Lichidare.h"

#include "discharge/logic/RequestRegistration.h"
#include "discharge/logic/RequestSources.h"

#include "core/DisplayFormat.h"
#include "reports/logic/ReportRequest.h"
#include "widgets/CommandButton.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tarvix {

using namespace requestwindow;
using ui::MessageBox;

Frm_Cerere_DVOT_Lichidare::Frm_Cerere_DVOT_Lichidare(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setUpWindow(*this, QStringLiteral("Frm_Cerere_DVOT_Lichidare"), QStringLiteral("Cerere lichidare DVOT"), 7290,
                7320);
    label(this, QStringLiteral("Numar - data inreg :"), 180, 120, 1845);
    m_number = box(this, QStringLiteral("Txt_Numar_Inreg"), 2040, 120, 1335);
    m_date = box(this, QStringLiteral("Txt_Data_Inreg"), 3360, 120, 1695);
    label(this, QStringLiteral("Cod vama :"), 240, 480);
    m_office = box(this, QStringLiteral("Txt_Cod_Vama"), 2040, 480, 855, false);
    label(this, QStringLiteral("DVOT Numar :"), 240, 840);
    m_dvot = box(this, QStringLiteral("Txt_DVOT_Nr"), 2040, 840, 1455, false);
    label(this, QStringLiteral("DVOT Data :"), 240, 1200);
    m_dvotDate = box(this, QStringLiteral("Txt_DVOT_Data"), 2040, 1200, 1455, false);
    label(this, QStringLiteral("Aut PA numar :"), 240, 1560);
    m_authorisation = box(this, QStringLiteral("Txt_PA_Numar"), 2040, 1560, 2415);
    label(this, QStringLiteral("Termen reexport :"), 240, 1920);
    m_term = box(this, QStringLiteral("Txt_PA_Termen"), 2040, 1920, 2415);
    label(this, QStringLiteral("Total Garantie :"), 240, 2280);
    m_guarantee = box(this, QStringLiteral("Txt_Garantie"), 2040, 2280, 2415);
    label(this, QStringLiteral("Lista Operatiuni inchidere"), 240, 2640, 4000);
    m_list = ui::placeTwips(new QPlainTextEdit(this), QStringLiteral("Txt_Lista_DVE"), 240, 2880, 6975, 2655);
    m_signatories.place(this, 240, 4920, 5760);
    auto* print = printButton(this, 2760, 6720);
    // These two stand beside the DVOT number and date (tops 840 and 1200) but are created after
    // the print button. Qt's default tab order follows creation, so moving the lines up would
    // change it.
    m_regime = box(this, QStringLiteral("Txt_Regim"), 3600, 1200, 855, false);
    m_kind = box(this, QStringLiteral("Txt_Fel"), 3600, 840, 855, false);
    connect(print, &QPushButton::clicked, this, [this] { this->print(); });
}

bool Frm_Cerere_DVOT_Lichidare::apply(const Request& request)
{
    // A request declined leaves an open window as it was; a new one closes again.
    if (request.key.DV_Numar.trimmed().isEmpty()) {
        MessageBox::show(QStringLiteral("Selectati un document cu NR si DATA DVOT"), MessageBox::titleMessage(),
                         MessageBox::Icon::Error);
        return m_filled;
    }
    // The question comes up only when the text is not exactly LICHIDAT. Any answer but Yes, Cancel
    // included, declines the request before a box has been touched.
    if (request.LICHIDAT != QLatin1String("LICHIDAT")
        && MessageBox::show(QStringLiteral("NU ESTE LICHIDAT\r\nCONTINUATI ?"), MessageBox::titleMessage(),
                            MessageBox::Icon::Question, MessageBox::Buttons::YesNoCancel)
               != MessageBox::Answer::Yes)
        return m_filled;
    QString closings;
    try {
        closings = discharge::closingsOfDvot(firmDatabase(), request.key);
    } catch (const std::exception& e) {
        // A failed read does not end the filling: closings stays empty, so the list box is emptied
        // and the other boxes still take the new declaration.
        showFailure(e);
    }
    m_list->setPlainText(closings);
    m_dvot->setText(request.key.DV_Numar);
    m_dvotDate->setText(DisplayFormat::shortDate(request.key.DV_Data));
    m_office->setText(request.key.Cod_Vama);
    // A missing guarantee gives an empty box, not 0.00. An amount is rounded to two decimals with
    // halves going away from zero, so 0.125 shows as 0.13.
    m_guarantee->setText(request.Garantie ? request.Garantie->toString(2, Decimal::Rounding::HalfAwayFromZero)
                                          : QString());
    m_term->setText(DisplayFormat::shortDate(request.Termen));
    m_authorisation->setText(request.Autorizatie);
    m_kind->setText(request.Op);
    m_regime->setText(request.Regim);
    // NrIntern holds the registration's number and date in one text; split() takes them apart for
    // the two boxes.
    const discharge::RequestRegistration registration =
        discharge::RequestRegistration::split(request.NrIntern, QString());
    m_number->setText(registration.number);
    m_date->setText(registration.date);
    m_filled = true;
    return true;
}

reports::DvotLiquidationBoxes Frm_Cerere_DVOT_Lichidare::boxes() const
{
    reports::DvotLiquidationBoxes b;
    b.Txt_DVOT_Nr = m_dvot->text();
    b.Txt_DVOT_Data = m_dvotDate->text();
    b.Txt_Cod_Vama = m_office->text();
    b.Txt_Numar_Inreg = m_number->text();
    b.Txt_Data_Inreg = m_date->text();
    b.Txt_PA_Numar = m_authorisation->text();
    b.Txt_PA_Termen = m_term->text();
    b.Txt_Fel = m_kind->text();
    b.Txt_Regim = m_regime->text();
    b.Txt_Lista_DVE = boxText(m_list);
    b.Txt_Garantie = m_guarantee->text();
    b.signatories = m_signatories.values();
    return b;
}

bool Frm_Cerere_DVOT_Lichidare::print()
{
    // Done before the steps that can stop the printout, so the signatories are remembered even
    // when the registration or the date is refused.
    m_signatories.remember();
    if (!storeRegistration(discharge::RegisteredSide::Dvot, m_number, m_date, m_dvot, m_dvotDate, m_office))
        return false;
    // The tax totals are read for the declaration's date as the user's notation gives it.
    const std::optional<QDate> declared = typedDate(m_dvotDate, QStringLiteral("DVOT Data"), true);
    if (!declared)
        return false;
    reports::DvotLiquidationBoxes b = boxes();
    // Only the copy in b gets the fixed notation; the box on the window keeps the user's own. 5
    // March 2024 goes to the printout as 05.03.2024, whatever the locale.
    b.Txt_DVOT_Data = declared->toString(QStringLiteral("dd.MM.yyyy"));
    showPrintout(QStringLiteral("CERERE_DVOT"), b);
    return true;
}

} // namespace tarvix
