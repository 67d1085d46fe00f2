#pragma once

#include "core/ComboItemFile.h"

class QComboBox;

namespace tarvix::ui {

// Replaces the combo's items with those of its item file (readComboItemFile) and selects the
// first one, if any.
void fillComboFromItemFile(QComboBox& combo, const QString& windowName, const QString& comboName,
                           const CodePage& codePage);

} // namespace tarvix::ui
