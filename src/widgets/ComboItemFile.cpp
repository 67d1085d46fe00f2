/*
 * Fills a combo box from an item file, leaving it empty with nothing selected when the file yields
 * no items.
 */
#include "widgets/ComboItemFile.h"

#include <QComboBox>

namespace tarvix::ui {

void fillComboFromItemFile(QComboBox& combo, const QString& windowName, const QString& comboName,
                           const CodePage& codePage)
{
    combo.clear();
    combo.addItems(readComboItemFile(windowName, comboName, codePage));
    if (combo.count() > 0)
        combo.setCurrentIndex(0);
}

} // namespace tarvix::ui
