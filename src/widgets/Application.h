#pragma once

#include <QApplication>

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
};

} // namespace tarvix::ui
