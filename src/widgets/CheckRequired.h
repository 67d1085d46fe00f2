#pragma once

#include <QString>
#include <QVariant>

namespace tarvix::ui {

// showMessage values of CheckRequired: only -1 shows the message.
inline constexpr int ShowRequiredMessage = -1;
inline constexpr int NoRequiredMessage = 0;

// True when the value is missing (Null, Empty, the empty text, a single blank, or a value
// that cannot be compared with a text). When it is missing and showMessage is exactly -1,
// the label followed by "  -  Obligatoriu de completat !" is shown under "EROARE" with the
// error icon; any other showMessage (0, 1) shows nothing.
bool CheckRequired(const QVariant& value, const QString& label, int showMessage);

} // namespace tarvix::ui
