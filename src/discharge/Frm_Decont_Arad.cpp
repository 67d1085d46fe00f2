/*
 * Fills a form for one declaration and turns the form's text into a printout. apply takes the
 * number, date and office from the request and looks up the customs value and authorisation in the
 * firm database. From then on the boxes hold the data: boxes() collects their present text, edits
 * included, and print() sends that on after checking the date.
 */
#include "Frm_Decont_Arad.h"

#include "discharge/logic/RequestSources.h"
#include "discharge/logic/RequestTerms.h"

#include "core/DisplayFormat.h"
#include "reports/logic/ReportRequest.h"
#include "widgets/CommandButton.h"
#include "widgets/MessageBox.h"

#include <QLineEdit>

namespace tarvix {

using namespace requestwindow;
using ui::MessageBox;

Frm_Decont_Arad::Frm_Decont_Arad(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setUpWindow(*this, QStringLiteral("Frm_Decont_Arad"), QStringLiteral("Decont de justificare - Arad"), 5460, 6180);
    label(this, QStringLiteral("DVOT Numar"), 240, 840);
    m_dvot = box(this, QStringLiteral("Txt_DVOT_Nr"), 2040, 840, 1695);
    label(this, QStringLiteral("DVOT Data"), 240, 1200);
    m_dvotDate = box(this, QStringLiteral("Txt_DVOT_Data"), 2040, 1200, 1695);
    label(this, QStringLiteral("Aut PA numar"), 240, 1800);
    m_authorisation = box(this, QStringLiteral("Txt_PA_Numar"), 2040, 1800, 1695);
    label(this, QStringLiteral("Aut PA valabila"), 240, 2160);
    m_validity = box(this, QStringLiteral("Txt_PA_Valabila"), 2040, 2160, 1695);
    label(this, QStringLiteral("Aut PA termen"), 240, 2520);
    m_term = box(this, QStringLiteral("Txt_PA_Termen"), 2040, 2520, 1695);
    label(this, QStringLiteral("Valoare in vama"), 240, 3000);
    m_value = box(this, QStringLiteral("Txt_ValVama"), 2040, 3000, 1695);
    m_signatories.place(this, 240, 3120, 4560);
    auto* print = printButton(this, 1920, 5520);
    label(this, QStringLiteral("Cod vama"), 240, 360);
    m_office = box(this, QStringLiteral("Txt_Cod_Vama"), 2040, 360, 855, false);
    // The local variable print hides the method of the same name, hence the lambda with
    // this->print().
    connect(print, &QPushButton::clicked, this, [this] { this->print(); });
}

bool Frm_Decont_Arad::apply(const Request& request)
{
    if (request.key.DV_Numar.trimmed().isEmpty()) {
        MessageBox::show(QStringLiteral("Selectati un document"), MessageBox::titleMessage(), MessageBox::Icon::Error);
        // On a blank number the boxes stay untouched. The result is false on a first opening, but
        // true when an earlier call has filled the window, which then still shows that
        // declaration.
        return m_filled;
    }
    std::optional<discharge::JustificationSource> source;
    try {
        source = discharge::justificationSource(firmDatabase(), request.key);
    } catch (const std::exception& e) {
        // A failed lookup is reported but does not end the call: source stays empty, the value and
        // authorisation boxes are emptied, and the rest is filled from the request.
        showFailure(e);
    }
    m_value->setText(source ? discharge::customsValueText(source->totalLei) : QString());
    // Three cases are kept apart: no source gives an empty box, a source without an authorisation
    // gives a single space, and otherwise the authorisation itself is shown.
    m_authorisation->setText(source ? (source->authorisation.isEmpty() ? QStringLiteral(" ") : source->authorisation)
                                    : QString());
    m_validity->clear();
    m_dvot->setText(request.key.DV_Numar);
    m_dvotDate->setText(DisplayFormat::shortDate(request.key.DV_Data));
    m_office->setText(request.key.Cod_Vama);
    m_term->setText(discharge::justificationMonths(request.key.DV_Data, request.Termen));
    m_filled = true;
    return true;
}

reports::JustificationBoxes Frm_Decont_Arad::boxes() const
{
    reports::JustificationBoxes b;
    b.Txt_DVOT_Nr = m_dvot->text();
    b.Txt_DVOT_Data = m_dvotDate->text();
    b.Txt_Cod_Vama = m_office->text();
    b.Txt_PA_Numar = m_authorisation->text();
    b.Txt_PA_Valabila = m_validity->text();
    b.Txt_PA_Termen = m_term->text();
    b.Txt_ValVama = m_value->text();
    b.signatories = m_signatories.values();
    return b;
}

bool Frm_Decont_Arad::print()
{
    // Remembering comes before the date check, so the signatories are kept even when the date is
    // refused and nothing is printed.
    m_signatories.remember();
    const std::optional<QDate> date = typedDate(m_dvotDate, QStringLiteral("DVOT Data"), true);
    if (!date)
        return false;
    reports::JustificationBoxes b = boxes();
    // Replaces the box's raw text with the parsed date in one fixed form: 5 March 2024 prints as
    // 05.03.2024, however it was typed.
    b.Txt_DVOT_Data = date->toString(QStringLiteral("dd.MM.yyyy"));
    showPrintout(QStringLiteral("DECONT_ARAD"), b);
    return true;
}

} // namespace tarvix
