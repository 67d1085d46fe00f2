/*
 * Lists the saved request files by name and passes the chosen one to the open request window. The
 * constructor reads the folder once; the button, a double click and the Enter keys all end in
 * openChosen. That method finds the request window through the registry, so this window holds no
 * pointer to it.
 */
#include "FRM_Lista_Cerere_ATMP.h"

#include "FRM_Cerere_ATMP.h"
#include "RequestWindowParts.h"

#include "discharge/logic/AdmissionFiles.h"

#include "core/AppPaths.h"
#include "widgets/CommandButton.h"
#include "widgets/PlaceTwips.h"
#include "widgets/WindowRegistry.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

namespace tarvix {

FRM_Lista_Cerere_ATMP::FRM_Lista_Cerere_ATMP(QWidget* parent) : QWidget(parent, Qt::Window)
{
    requestwindow::setUpWindow(*this, QStringLiteral("FRM_Lista_Cerere_ATMP"), QStringLiteral("Cereri ATMP salvate"),
                               3600, 4100);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    ui::placeTwips(new QLabel(QStringLiteral("Dublu click sau [Enter]"), this), QStringLiteral("Label1"), 645, 0,
                   2295, 240);
    m_files = ui::placeTwips(new QListWidget(this), QStringLiteral("File1"), 645, 240, 2295, 3015);
    const QDir folder(discharge::AdmissionFiles(AppPaths::dataFolder()).requestFolder());
    // The entries are bare file names with their extension, which is why openChosen can join them
    // to the folder again without adding anything.
    m_files->addItems(folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name));
    if (m_files->count() > 0)
        m_files->setCurrentRow(0);
    m_files->installEventFilter(this);
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this] { openChosen(); });
    auto* ok = ui::placeTwips(new ui::CommandButton(QStringLiteral("Deschide"), this), QStringLiteral("CmdOK"), 480,
                              3480, 975, 375);
    auto* cancel = ui::placeTwips(new ui::CommandButton(QStringLiteral("Renunta"), this), QStringLiteral("CmdRenunta"),
                                  2160, 3480, 975, 375);
    connect(ok, &QPushButton::clicked, this, &FRM_Lista_Cerere_ATMP::openChosen);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

// Without an open request window, or with an empty folder and so no current item, nothing is
// filled and the list just closes. The request window is activated after the close, so that it
// ends up in front.
void FRM_Lista_Cerere_ATMP::openChosen()
{
    auto* request = qobject_cast<FRM_Cerere_ATMP*>(
        ui::WindowRegistry::instance().find(QStringLiteral("FRM_Cerere_ATMP")));
    if (request && m_files->currentItem()) {
        const QDir folder(discharge::AdmissionFiles(AppPaths::dataFolder()).requestFolder());
        request->fillFromSaved(folder.filePath(m_files->currentItem()->text()));
    }
    close();
    if (request)
        request->activateWindow();
}

// Return and the keypad's Enter are different keys in Qt, so both are tested. Returning true stops
// the key from also reaching the list.
bool FRM_Lista_Cerere_ATMP::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_files && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openChosen();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvix
