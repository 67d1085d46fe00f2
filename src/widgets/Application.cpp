#include "Application.h"

#include "Guarded.h"
#include "QtStrings.h"

namespace tarvix::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    installQtStrings();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    if (!asCommand([&] { handled = QApplication::notify(receiver, event); })) {
        // The event's work ended with the error shown: nothing else is to handle it.
        event->accept();
        handled = true;
    }
    return handled;
}

} // namespace tarvix::ui
