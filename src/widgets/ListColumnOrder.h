#pragma once

#include <QString>

class QHeaderView;

namespace tarvix::ui {

// The column order a user gave a document list, kept per list in
// <data>/System/ListOrder/<window>_<list>.txt: one line "index-position" per column (logical
// index, visual index), in index order, each ended by CR LF.

QString ListColumnOrderPath(const QString& windowName, const QString& listName);

// Writes the file for every column, hidden ones included. False when it cannot be written
// (the ListOrder folder is missing: it is not created here).
bool SaveListColumnOrder(const QString& windowName, const QString& listName, const QHeaderView* header);

// Applies the file's lines in order when it exists; a line naming no column or a position
// outside the list changes nothing. Never fails.
void LoadListColumnOrder(const QString& windowName, const QString& listName, QHeaderView* header);

} // namespace tarvix::ui
