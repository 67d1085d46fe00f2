#pragma once

#include "database/DocumentKeys.h"
#include "database/RecordSetOptions.h"

namespace tarvix::entries {

// The tax rows of one import entry's lines beside their line (position, article, name,
// quantity), by line position: Document_Pozitia, Cod_MA_PF, Denumire, Cantitate, Cod_Taxa,
// Baza_Impozitare, Procent_Taxa, Valoare_Taxa, Modalitate_Plata, then the entry key (hidden).
// An editable set writes the tax row alone (Magazie_Taxare): its kind, base, percentage, value
// and payment mode; the line's columns are shown, never written. A line without tax rows is not
// listed. The database refuses changes to the rows of a validated entry.
db::RecordSetOptions taxLineOptions(const db::EntryKey& key, bool editable);

// The caption of the window: "TAXARE PENTRU : <number> / <date>".
QString taxLinesCaption(const db::EntryKey& key);

} // namespace tarvix::entries
