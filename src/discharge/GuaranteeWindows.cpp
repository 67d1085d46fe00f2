/*
 * Two windows that work on guarantee letters chosen in a GuaranteeLetterPicker. Both fill their
 * pickers in the constructor from the common connection, for the current firm's fiscal code, and
 * act only when the button is pressed. The first hands the chosen letter to the coverage view,
 * while the second rewrites the firm's own database. In both, a picker without a usable letter
 * yields nullopt, which is turned into an empty string so that the required-value check reports
 * it.
 */
#include "GuaranteeWindows.h"

#include "DischargeRegisterWindow.h"
#include "GuaranteeLetterPicker.h"
#include "discharge/logic/GuaranteeDischargeRequest.h"
#include "entries/logic/EntryProcedures.h"
#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/WindowRegistry.h"

#include <QLabel>

namespace tarvix {

namespace {

ui::CommandButton* letterCommand(QWidget* parent, const QString& caption, int left, int top, int width)
{
    auto* ok = ui::placeTwips(new ui::CommandButton(caption, parent), QStringLiteral("CmdOK"), left, top, width, 375);
    ok->setPlain(0x00FFFFC0);
    QFont bold = ok->font();
    bold.setBold(true);
    ok->setFont(bold);
    return ok;
}

} // namespace

Frm_SG_Selectie::Frm_SG_Selectie(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_SG_Selectie"));
    setWindowTitle(QStringLiteral("Selectie Scrisori de Garantie"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(5400), ui::twips(2000));
    ui::placeTwips(new QLabel(QStringLiteral("Scrisoare Garantie :"), this), QStringLiteral("Label1"), 240, 420, 1800,
                   255);
    m_letter = ui::placeTwips(new GuaranteeLetterPicker(this), QStringLiteral("SG"), 2100, 380, 2800, 315);
    auto* ok = letterCommand(this, QStringLiteral("Afiseaza Situatie"), 2100, 1000, 2000);
    connect(ok, &QPushButton::clicked, this, &Frm_SG_Selectie::showCoverage);
    const AppState& state = session();
    // A failed load is shown and leaves the picker empty, so the button then ends in the
    // required-value message.
    try {
        m_letter->setRows(
            entries::usableGuaranteeLetters(state.CommonConnection, state.CurrentFirmFiscalCode, QDate::currentDate()));
    } catch (const std::exception& e) {
        showDischargeError(e);
    }
}

void Frm_SG_Selectie::showCoverage()
{
    const std::optional<discharge::LetterKey> letter = m_letter->letter();
    // A letter whose row lacks a fiscal code or date is reported as missing too, although its
    // number is visible in the box. Past this check the optional holds a value and can be
    // dereferenced.
    if (ui::CheckRequired(letter ? letter->number : QString(), QStringLiteral("Nr Scrisoare Garantie"),
                          ui::ShowRequiredMessage))
        return;
    auto& registry = ui::WindowRegistry::instance();
    // The unload has to come before open(): if open() brings up a Frm_DVOT_Firma, the reverse
    // order would close it again at once.
    registry.unload(QStringLiteral("Frm_DVOT_Firma"));
    registry.open(GuaranteeDischargeRequest{QStringLiteral("SELECTIE"), letter->fiscalCode, letter->number,
                                            letter->date, m_letter->brokersLetter()});
}

Frm_SG_Inlocuire::Frm_SG_Inlocuire(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_SG_Inlocuire"));
    setWindowTitle(QStringLiteral("Inlocuire Scrisori de Garantie"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(5400), ui::twips(3000));
    ui::placeTwips(new QLabel(QStringLiteral("SG veche :"), this), QStringLiteral("Label1"), 240, 420, 1500, 255);
    m_old = ui::placeTwips(new GuaranteeLetterPicker(this), QStringLiteral("SG_Veche"), 1800, 380, 2800, 315);
    auto* sentence = ui::placeTwips(new QLabel(QStringLiteral("va fi inlociuta de scrisoarea de garantie"), this),
                                    QStringLiteral("Label3"), 1200, 900, 3600, 255);
    sentence->setStyleSheet(QStringLiteral("color: #0000FF;"));
    ui::placeTwips(new QLabel(QStringLiteral("SG noua :"), this), QStringLiteral("Label2"), 240, 1380, 1500, 255);
    m_new = ui::placeTwips(new GuaranteeLetterPicker(this), QStringLiteral("SG_Noua"), 1800, 1340, 2800, 315);
    auto* ok = letterCommand(this, QStringLiteral("Inlocuieste SG"), 1800, 2000, 2000);
    connect(ok, &QPushButton::clicked, this, &Frm_SG_Inlocuire::replace);
    const AppState& state = session();
    try {
        // The two lists differ on purpose: a letter that is no longer usable can still be
        // replaced, but only one usable today can take its place. If the first query throws, the
        // second is not run and both pickers stay empty.
        m_old->setRows(discharge::allFirmAndBrokerLetters(state.CommonConnection, state.CurrentFirmFiscalCode));
        m_new->setRows(
            entries::usableGuaranteeLetters(state.CommonConnection, state.CurrentFirmFiscalCode, QDate::currentDate()));
    } catch (const std::exception& e) {
        showDischargeError(e);
    }
}

void Frm_SG_Inlocuire::replace()
{
    const std::optional<discharge::LetterKey> oldLetter = m_old->letter();
    const std::optional<discharge::LetterKey> newLetter = m_new->letter();
    // Both checks run before either result is used, so two empty boxes give two messages in one
    // press. Joining the calls with || would hide the second.
    const bool oldMissing = ui::CheckRequired(oldLetter ? oldLetter->number : QString(),
                                              QStringLiteral("Nr scrisoare Veche"), ui::ShowRequiredMessage);
    const bool newMissing = ui::CheckRequired(newLetter ? newLetter->number : QString(),
                                              QStringLiteral("Nr scrisoare Noua"), ui::ShowRequiredMessage);
    if (oldMissing || newMissing)
        return;
    // Compares the whole keys, so it must follow the missing check, which guarantees that both
    // optionals hold a value. Choosing the same letter twice stops here, before any write.
    if (*oldLetter == *newLetter) {
        ui::MessageBox::show(QStringLiteral("Nimic de modificat"), QStringLiteral("MESAJ"), ui::MessageBox::Icon::Error);
        return;
    }
    try {
        // The letters were listed from the common connection, but the records that name them are
        // changed in the firm database.
        const int changed = discharge::replaceLetter(firmDatabase(), *oldLetter, *newLetter);
        // A count of 0 is reported as finished as well. The pickers are not reloaded and keep
        // their choices.
        ui::MessageBox::info(QStringLiteral("Inlocuire terminata, inregistrari modificate: ") + QString::number(changed));
    } catch (const std::exception& e) {
        showDischargeError(e);
    }
}

} // namespace tarvix
