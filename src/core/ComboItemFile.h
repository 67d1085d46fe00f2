#pragma once

#include "core/CodePage.h"

#include <QString>
#include <QStringList>

namespace tarvix {

// The path of the item file of one drop-down list: <data>/System/ComboBox/<window>.<combo>.txt.
QString comboItemFilePath(const QString& windowName, const QString& comboName);

// The items of a drop-down list shipped as a text file (read by CodePage::decodeText): every line,
// without its line end (CR LF, LF or CR) and without trimming, is one item in file order; an
// empty line is an empty item; the last line counts without a line end. A missing or unreadable
// file gives an empty list.
QStringList readComboItemFile(const QString& windowName, const QString& comboName,
                              const CodePage& codePage);

// The same items from bytes already read (the rule above).
QStringList comboItemsFromBytes(QByteArrayView bytes, const CodePage& codePage);

} // namespace tarvix
