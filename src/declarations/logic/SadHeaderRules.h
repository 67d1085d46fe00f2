#pragma once

#include "SadDeclaration.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace tarvix::declarations {

// A required field of a declaration window: the label its message names (an array's name for
// an element of one, "Financiar") and its text.
struct RequiredField {
    QString label;
    QString text;
};

// The required fields in the order the generation tests them; `exportWindow` names CF_Exportator
// where the import window has CF_Destinatar.
QList<RequiredField> requiredSadFields(const SadHeader& header, bool exportWindow);

// Rule (vehicle numbers): Auto_Nr missing (Null, empty or a single blank) gives "AUTO 1" and
// "AUTO 2"; a "/" after the first character splits it into the two numbers, each without blanks
// at either end; otherwise the whole text, trimmed, and an empty second number.
std::array<QString, 2> splitVehicleNumbers(const QVariant& autoNr);

// Rule (presets): a value missing (Null or the empty text; a single blank is a value) gives
// `fallback` ("XXX" as a rule); the result is cut to `length` characters (0: no limit).
QString sadPreset(const QVariant& value, const QString& fallback, int length = 0);

} // namespace tarvix::declarations
