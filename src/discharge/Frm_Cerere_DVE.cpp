/*
 * Shows the data of one closing declaration for editing, stores its registration and opens the
 * printout. apply fills the boxes from the request and the database; print then works from the
 * boxes, so what the user changed is what gets stored and printed. boxes() is the single place
 * where widgets become report values.
 */
#include "Frm_Cerere_DVE.h"

#include "discharge/logic/RequestRegistration.h"
#include "discharge/logic/RequestSources.h"

#include "core/DisplayFormat.h"
#include "reports/logic/ReportRequest.h"
#include "widgets/CommandButton.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tarvix {

using namespace requestwindow;
using ui::MessageBox;

// Only the last character after trimming counts: "EX2 " ends in 2 and gives "exportat", "IM4"
// gives "importat". An empty kind also gives "importat", and the emptiness test must come first
// because back() needs at least one character.
QString dveOperationWord(const QString& operationKind)
{
    const QString kind = operationKind.trimmed();
    const bool exported = !kind.isEmpty() && QStringLiteral("123").contains(kind.back());
    return exported ? QStringLiteral("exportat") : QStringLiteral("importat");
}

Frm_Cerere_DVE::Frm_Cerere_DVE(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setUpWindow(*this, QStringLiteral("Frm_Cerere_DVE"), QStringLiteral("Cerere DVE"), 7290, 7320);
    label(this, QStringLiteral("Numar - data inreg :"), 180, 120, 1845);
    m_number = box(this, QStringLiteral("Txt_Numar_Inreg"), 2040, 120, 1335);
    m_date = box(this, QStringLiteral("Txt_Data_Inreg"), 3360, 120, 1695);
    label(this, QStringLiteral("Cod vama :"), 240, 480);
    m_office = box(this, QStringLiteral("Txt_Cod_Vama"), 2040, 480, 855, false);
    label(this, QStringLiteral("DVE Numar :"), 240, 840);
    m_dve = box(this, QStringLiteral("Txt_DVE_Nr"), 2040, 840, 1455, false);
    label(this, QStringLiteral("DVE Data :"), 240, 1200);
    m_dveDate = box(this, QStringLiteral("Txt_DVE_Data"), 2040, 1200, 1455, false);
    label(this, QStringLiteral("Total Garantie Deblocata:"), 90, 1560, 2295);
    m_guarantee = box(this, QStringLiteral("Txt_Garantie"), 2400, 1560, 2055);
    label(this, QStringLiteral("Lista DVOT-uri"), 240, 2040, 4000);
    m_list = ui::placeTwips(new QPlainTextEdit(this), QStringLiteral("Txt_Lista_DVE"), 240, 2280, 6975, 3255);
    m_signatories.place(this, 240, 4920, 5760);
    m_showAmounts = ui::placeTwips(new QCheckBox(QStringLiteral("Afiseaza sume (se vor debloca sume)"), this),
                                   QStringLiteral("Chk_Afiseaza_Sume"), 1800, 6420, 4500, 255);
    QFont bold = m_showAmounts->font();
    bold.setBold(true);
    m_showAmounts->setFont(bold);
    m_showAmounts->setStyleSheet(QStringLiteral("color: #FF0000"));
    // Never shown to the user; it carries the word from dveOperationWord to the report through
    // boxes().
    m_operation = box(this, QStringLiteral("Txt_FelOp"), 4800, 840, 2175, false);
    m_operation->hide();
    auto* print = printButton(this, 2640, 6840);
    m_regime = box(this, QStringLiteral("Txt_Regim"), 3600, 1200, 855, false);
    m_kind = box(this, QStringLiteral("Txt_Fel"), 3600, 840, 855, false);
    connect(print, &QPushButton::clicked, this, [this] { this->print(); });
}

bool Frm_Cerere_DVE::apply(const Request& request)
{
    // Nothing is changed without a declaration number. The result is then m_filled: false for a
    // window that was never filled, true for one that still shows an earlier declaration.
    if (request.key.DV_Numar.trimmed().isEmpty()) {
        MessageBox::show(QStringLiteral("Selectati un document cu NR si DATA DVOT"), MessageBox::titleMessage(),
                         MessageBox::Icon::Error);
        return m_filled;
    }
    // Stays empty when the query fails, so the list of a previous declaration is wiped while the
    // other boxes are still filled.
    QString dvots;
    try {
        dvots = discharge::dvotsOfDve(firmDatabase(), request.key);
    } catch (const std::exception& e) {
        showFailure(e);
    }
    m_list->setPlainText(dvots);
    m_dve->setText(request.key.DV_Numar);
    m_dveDate->setText(DisplayFormat::shortDate(request.key.DV_Data));
    m_office->setText(request.key.Cod_Vama);
    // A missing guarantee counts as zero and shows as a plain "0"; other amounts get two decimals,
    // halves rounded away from zero, so 12.345 becomes 12.35. The same value decides the tick for
    // showing amounts.
    const Decimal released = request.releasedGuarantee.value_or(Decimal());
    m_guarantee->setText(released.isZero() ? QStringLiteral("0")
                                           : released.toString(2, Decimal::Rounding::HalfAwayFromZero));
    m_kind->setText(request.Fel_Op);
    m_regime->setText(request.Regim);
    m_showAmounts->setChecked(!released.isZero());
    m_operation->setText(dveOperationWord(request.Fel_Op));
    const discharge::RequestRegistration registration =
        discharge::RequestRegistration::split(request.Nr_Intern, QString());
    m_number->setText(registration.number);
    m_date->setText(registration.date);
    m_filled = true;
    return true;
}

reports::DveRequestBoxes Frm_Cerere_DVE::boxes() const
{
    reports::DveRequestBoxes b;
    b.Chk_Afiseaza_Sume = m_showAmounts->isChecked();
    b.Txt_Numar_Inreg = m_number->text();
    b.Txt_Data_Inreg = m_date->text();
    b.Txt_DVE_Nr = m_dve->text();
    b.Txt_DVE_Data = m_dveDate->text();
    b.Txt_Fel = m_kind->text();
    b.Txt_Regim = m_regime->text();
    b.Txt_FelOp = m_operation->text();
    b.Txt_Lista_DVE = boxText(m_list);
    b.Txt_Garantie = m_guarantee->text();
    b.signatories = m_signatories.values();
    return b;
}

// The signatories are remembered first, so they are kept even when storing the registration fails.
// That failure returns false before the printout opens.
bool Frm_Cerere_DVE::print()
{
    m_signatories.remember();
    if (!storeRegistration(discharge::RegisteredSide::Dve, m_number, m_date, m_dve, m_dveDate, m_office))
        return false;
    showPrintout(QStringLiteral("CERERE_DVE"), boxes());
    return true;
}

} // namespace tarvix
