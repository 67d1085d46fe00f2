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

} // namespace tarvix::ui
