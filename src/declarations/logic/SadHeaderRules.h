#pragma once

#include "SadDeclaration.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace tarvix::declarations {

// A required field of a declaration window: the name of the box that holds it (an array's
// element by its index, "Financiar_1") and its text. The window names it by the box's label.
struct RequiredField {
    QString box;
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
