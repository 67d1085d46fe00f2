#pragma once

#include <QApplication>

#include <functional>

namespace tarvix::ui {

// The application object of both programs. Every event goes through notify(): an event whose
// handling throws (a command that lets its error escape) shows the error in the program's error
// box (showCommandFailure) and the program goes on, instead of the exception ending it in the
// event loop. It speaks Romanian in Qt's own dialogs too (installQtStrings).
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs a program's start and its event loop (what its main() does once the application is
    // made) and returns its exit code. An exception that would leave main() (one thrown before
    // the event loop, where notify() does not reach) is shown in Romanian, naming its cause, and
    // the program ends with 1.
    static int runGuarded(const std::function<int()>& program);
};

} // namespace tarvix::ui
