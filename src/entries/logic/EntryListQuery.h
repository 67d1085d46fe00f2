#pragma once

#include "database/DocumentList.h"

namespace tarvix::entries {

// The columns of the import entry list in their fixed order: 0-3 the EntryKey, 16 Validat;
// 19-24 (SG_Numar … RESTITUIRE_TOTALA) are hidden and read by the windows the list hands its
// row to. Windows read the selected entry by name (SelectedEntry), never by position.
const QList<db::DocumentListColumn>& entryListColumns();

// The two fixed orders of the list: by document (newest entry first) and by declaration (newest
// declaration first).
QList<db::RecordSetSortKey> entryOrder();
QList<db::RecordSetSortKey> entryDeclarationOrder();

// The record set of the list: its columns from Magazie_Antet under the selection (year of
// Document_Data, goods kind Cod_Intrare), in that order.
db::RecordSetOptions entryListOptions(const db::Dialect& dialect, const db::DocumentListFilter& filter,
                                      const QList<db::RecordSetSortKey>& order);

// The years the selection offers: every year of an entry date, newest first; only the current
// year when there is no entry.
QList<int> entryYears(const db::Database& firm, int currentYear);

} // namespace tarvix::entries
