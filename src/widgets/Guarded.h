#pragma once

#include "ShowError.h"

#include <exception>
#include <utility>

namespace tarvix::ui {

// Runs a step of a command; an error it throws (a database error or any other) is shown in
// the error box (showError, with `prefix` before its text) and the step counts as failed.
// True when the step ran through.
template <class Step>
bool guarded(Step&& step, const QString& prefix = QString(), QWidget* parent = nullptr)
{
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const std::exception& e) {
        showError(e, prefix, parent);
        return false;
    }
}

// Runs a whole command at the program's edge (a menu command, an event the application
// delivers): whatever it throws is shown (showCommandFailure) and the program goes on. True when
// the command ran through.
template <class Command>
bool asCommand(Command&& command)
{
    try {
        std::forward<Command>(command)();
        return true;
    } catch (const std::exception& e) {
        showCommandFailure(&e);
    } catch (...) {
        showCommandFailure(nullptr);
    }
    return false;
}

// Runs a step whose failure the user need not see (a refresh after the real work is done):
// an error leaves things as the earlier steps left them. True when the step ran through.
template <class Step>
bool silently(Step&& step)
{
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace tarvix::ui
