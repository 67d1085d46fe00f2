/*
 * Builds the window for the import request of one entry, fills it from that entry and sends its
 * boxes to the printout. apply() looks up the addressee by the customs office code and takes the
 * other values from the entry; print() checks the dates that can be typed and hands over what
 * boxes() reads from the window. m_shown keeps the key of the declaration last filled in, and
 * apply() uses it to decide whether a typed registration still belongs to what is shown.
 */
#include "Frm_Cerere_IMP.h"

#include "discharge/logic/RequestSources.h"

#include "core/DisplayFormat.h"
#include "reports/logic/ReportRequest.h"
#include "widgets/CommandButton.h"

#include <QLineEdit>

namespace tarvix {

using namespace requestwindow;

Frm_Cerere_IMP::Frm_Cerere_IMP(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setUpWindow(*this, QStringLiteral("Frm_Cerere_IMP"), QStringLiteral("Cerere IMP"), 7290, 7320);
    label(this, QStringLiteral("Catre :"), 240, 720);
    m_office = box(this, QStringLiteral("Txt_Vama"), 2040, 720, 4335);
    label(this, QStringLiteral("Numar - data inreg :"), 180, 1200, 1845);
    m_number = box(this, QStringLiteral("Txt_Numar_Inreg"), 2040, 1200, 1335);
    m_date = box(this, QStringLiteral("Txt_Data_Inreg"), 3360, 1200, 1695);
    label(this, QStringLiteral("Cod vama :"), 240, 1560);
    m_officeCode = box(this, QStringLiteral("Txt_Cod_Vama"), 2040, 1560, 855, false);
    label(this, QStringLiteral("DVOT Numar :"), 240, 1920);
    m_dvot = box(this, QStringLiteral("Txt_DVOT_Nr"), 2040, 1920, 1455, false);
    label(this, QStringLiteral("DVOT Data :"), 240, 2280);
    m_dvotDate = box(this, QStringLiteral("Txt_DVOT_Data"), 2040, 2280, 1455, false);
    label(this, QStringLiteral("Doc Transport :"), 240, 2640);
    m_transport = box(this, QStringLiteral("Txt_Doc_Transp"), 2040, 2640, 2415);
    label(this, QStringLiteral("Termen reexport :"), 240, 3000);
    m_term = box(this, QStringLiteral("Txt_PA_Termen"), 2040, 3000, 2415);
    label(this, QStringLiteral("SG :"), 240, 3360);
    m_letter = box(this, QStringLiteral("Txt_SG_Nr"), 2040, 3360, 1095);
    m_signatories.place(this, 240, 4920, 5760);
    auto* print = printButton(this, 2760, 6720);
    // Created after the print button although they stand higher up in the window: Qt's default tab
    // order follows creation, so these three come after it.
    m_regime = box(this, QStringLiteral("Txt_Regim"), 3600, 2280, 855, false);
    m_kind = box(this, QStringLiteral("Txt_Fel"), 3600, 1920, 855, false);
    m_letterDate = box(this, QStringLiteral("Txt_SG_Data"), 3240, 3360, 1215);
    connect(print, &QPushButton::clicked, this, [this] { this->print(); });
}

bool Frm_Cerere_IMP::apply(const Request& request)
{
    const entries::SelectedEntry& e = request.entry;
    std::optional<QString> addressee;
    try {
        addressee = discharge::customsOfficeAddressee(commonDatabase(), e.Cod_Vama);
    } catch (const std::exception& error) {
        // A failed lookup is shown but does not stop the filling. addressee stays unset, just as
        // for a lookup that finds nothing, and the addressee box is then emptied.
        showFailure(error);
    }
    m_office->setText(addressee.value_or(QString()));
    const db::DeclarationKey key{e.DV_Numar, e.DV_Data, e.Cod_Vama};
    // Number, date and office code must all match for the typed registration to stay. Opening a
    // second entry of the same declaration keeps it; the same number and date at another office
    // clears it. On the first call m_shown is unset and there is nothing to clear.
    if (m_shown && !(*m_shown == key)) {
        m_number->clear();
        m_date->clear();
    }
    // Set only after the comparison above; set earlier, the key would equal itself and an old
    // registration would stay on the new declaration.
    m_shown = key;
    m_dvot->setText(e.DV_Numar);
    m_dvotDate->setText(DisplayFormat::shortDate(e.DV_Data));
    m_officeCode->setText(e.Cod_Vama);
    m_letter->setText(e.SG_Numar);
    m_letterDate->setText(DisplayFormat::shortDate(e.SG_Data));
    m_term->setText(DisplayFormat::shortDate(e.Termen));
    m_transport->setText(e.Doc_Transport);
    m_kind->setText(e.Fel_Op);
    m_regime->setText(e.Regim);
    return true;
}

reports::ImpRequestBoxes Frm_Cerere_IMP::boxes() const
{
    reports::ImpRequestBoxes b;
    b.Txt_Numar_Inreg = m_number->text();
    b.Txt_Data_Inreg = m_date->text();
    b.Txt_Vama = m_office->text();
    b.Txt_Fel = m_kind->text();
    b.Txt_Regim = m_regime->text();
    b.Txt_DVOT_Data = m_dvotDate->text();
    b.Txt_Doc_Transp = m_transport->text();
    b.Txt_PA_Termen = m_term->text();
    b.Txt_SG_Nr = m_letter->text();
    b.Txt_SG_Data = m_letterDate->text();
    b.signatories = m_signatories.values();
    return b;
}

bool Frm_Cerere_IMP::print()
{
    m_signatories.remember();
    // The dates the user may type: each that holds text must read as a date.
    if (!typedDate(m_date, QStringLiteral("Data inreg"), false) || !typedDate(m_term, QStringLiteral("Termen reexport"), false)
        || !typedDate(m_letterDate, QStringLiteral("SG Data"), false))
        return false;
    // The dates read by the checks are not used further: the printout gets the texts as they stand
    // in the boxes. The checks stop at the first date refused, so one is reported at a time.
    showPrintout(QStringLiteral("CERERE_IMP"), boxes());
    return true;
}

} // namespace tarvix
