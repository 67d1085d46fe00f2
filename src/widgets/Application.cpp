#include "Application.h"

#include "Guarded.h"
#include "QtStrings.h"
#include "ShowError.h"

namespace tarvix::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    installQtStrings();
}

int Application::runGuarded(const std::function<int()>& program)
{
    try {
        return program();
    } catch (const std::exception& e) {
        showProgramFailure(&e);
    } catch (...) {
        showProgramFailure(nullptr);
    }
    return 1;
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
