#include "MainWindowIcon.h"

#include "widgets/WindowRegistry.h"

#include <QApplication>
#include <QWidget>

namespace tarvix::admin {

QIcon MainWindowIcon::get()
{
    if (QWidget* main = ui::WindowRegistry::instance().find(QStringLiteral("Frm_Meniu_Principal")))
        return main->windowIcon();
    return QApplication::windowIcon();
}

} // namespace tarvix::admin
