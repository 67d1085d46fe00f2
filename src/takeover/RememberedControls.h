#pragma once

#include "takeover/logic/RememberedValues.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace tarvix::takeover {

// The header controls of a take-over window, given by the window as an explicit list in its
// own control order: that order is the order of the remembered file's lines and decides which
// required control is named first.

// A control's value as text: a text box's text, a check box's "0" or "1", a lookup combo's
// chosen code (the text it shows when no row of its list is chosen), a plain combo's text.
QString controlValue(const QWidget* control);

// Every control's line, in the list's order.
QList<RememberedValue> collectRememberedValues(const QList<QWidget*>& controls);

// Puts remembered values back: a line names a control of the list by its object name; a check
// box takes "1" (or an empty value) as ticked and "0" as clear, any other control takes the
// value as its text (a lookup combo as its value, kept for a later list when its list does not
// hold it yet). A name that is no control of the list, or a value the control refuses (a check
// box's other text, a text longer than the box allows, an item a fixed list lacks), changes
// nothing. Nothing is signalled: no check of the window runs.
void restoreRememberedValues(const QList<QWidget*>& controls, const QList<RememberedValue>& values);

// A control's required mark ("1" required when its group applies, "0" optional, empty none).
void setRequiredMark(QWidget* control, const QString& mark);
QString requiredMark(const QWidget* control);
// Whether the control is shown in its window (hidden by a layout rule or not).
bool shownInWindow(const QWidget* control);

// The first control of the list, in its order, that `required` asks for and whose value is
// missing (CheckRequired; a check box is never missing); every missing one is named by its
// label (ui::fieldLabel) in one message (ui::RequiredFields) when `showMessage`. nullptr when
// none is missing.
QWidget* firstMissingRequired(const QList<QWidget*>& controls, const std::function<bool(const QWidget*)>& required,
                              bool showMessage = true);

} // namespace tarvix::takeover
