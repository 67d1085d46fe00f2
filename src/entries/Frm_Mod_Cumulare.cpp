/*
 * Offers two ways of cumulation for one declaration group and writes the chosen one to the firm
 * database on OK. The window must receive its group through apply() before confirm() runs, because
 * the write goes to the key kept there. The choice lives only in the two radio buttons until it is
 * written.
 */
#include "Frm_Mod_Cumulare.h"

#include "entries/logic/EntryListCommands.h"

#include "database/DbError.h"
#include "widgets/CommandButton.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>

namespace tarvix {

Frm_Mod_Cumulare::Frm_Mod_Cumulare(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Mod_Cumulare"));
    setWindowTitle(QStringLiteral("Selectie cumulare / doar pentru IM4"));
    // close() also destroys the window, so a pointer to it must not be used after a successful
    // confirm().
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ui::twips(7200), ui::twips(2900));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    auto* frame = ui::placeTwips(new QGroupBox(QStringLiteral("Mod cumulare"), this), QStringLiteral("Frame1"), 120,
                                 120, 6960, 1600);
    m_normal = ui::placeTwips(
        new QRadioButton(QStringLiteral("Cumulare normala (Cod vamal, tara origine, preferinte, scutire)"), frame),
        QStringLiteral("OpNormal"), 240, 360, 6600, 375);
    m_perDocument = ui::placeTwips(
        new QRadioButton(QStringLiteral("Cumulare normala , dar despartita pe fiecare document in parte"), frame),
        QStringLiteral("OpDocument"), 240, 900, 6600, 375);
    m_normal->setChecked(true);
    auto* ok = ui::placeTwips(new ui::CommandButton(QStringLiteral("OK"), this), QStringLiteral("CmdOK"), 2880, 1920,
                              1455, 495);
    ok->setPlain(0x00FFFFC0, false);
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
}

bool Frm_Mod_Cumulare::apply(const Request& request)
{
    m_group = request.group;
    // A window applied again starts from the normal option, whatever was checked before.
    m_normal->setChecked(true);
    return true;
}

bool Frm_Mod_Cumulare::confirm()
{
    try {
        // Asking one button is enough: both sit in the same frame, where radio buttons exclude
        // each other, so false means normal cumulation.
        entries::setCumulationMode(firmDatabase(), m_group, m_perDocument->isChecked());
    } catch (const std::exception& e) {
        // Only a DbError carries a native code; for another exception the code stays empty and the
        // text comes from what().
        const auto* dbError = dynamic_cast<const db::DbError*>(&e);
        ui::MessageBox::show(QStringLiteral("Eroare: ") + (dbError ? dbError->nativeCode() : QString())
                             + QStringLiteral("\r\n") + (dbError ? dbError->message() : QString::fromUtf8(e.what())));
        return false;
    }
    close();
    return true;
}

} // namespace tarvix
