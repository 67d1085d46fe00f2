#pragma once

#include "core/CodePage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace tarvix::takeover {

// One line of a take-over window's remembered header: a control's name and its value as text
// (a check box "0" or "1").
struct RememberedValue {
    QString name;
    QString value;
    bool operator==(const RememberedValue&) const = default;
};

// The file of a window's remembered header: <data>/System/Default/<window>.txt. A file already
// there under the same name in another letter case is that file, so the window that writes it
// and the one that reads it always meet.
QString rememberedValuesPath(const QString& windowName);

// The lines of the file, in file order: each line split at its first "=" (the value keeps any
// further "="; nothing is trimmed); a line without "=" is no value and is left out. A missing
// or unreadable file gives none.
QList<RememberedValue> readRememberedValues(const QString& windowName, const CodePage& codePage);
QList<RememberedValue> rememberedValuesFromBytes(QByteArrayView bytes, const CodePage& codePage);

// The whole file at once, in the code page, "name=value" and CR LF per line: written beside
// and then put in place of the old one, so a failed write leaves the old file whole. A line
// break inside a value would split its line and is written as a blank. The folder is created
// when missing. False when the file could not be written.
bool writeRememberedValues(const QString& windowName, const QList<RememberedValue>& values,
                           const CodePage& codePage);
QByteArray rememberedValuesBytes(const QList<RememberedValue>& values, const CodePage& codePage);

} // namespace tarvix::takeover
