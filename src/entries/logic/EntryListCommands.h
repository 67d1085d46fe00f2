#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"

namespace tarvix::entries {

struct SelectedEntry;

// What became of a command on one entry of the list.
enum class EntryChange { Done, Missing, Validated };

// "Sterge": deletes the entry (its lines and tax rows go with it), unless it is validated or no
// longer saved. The database refuses an entry from which goods were consumed: DbError, an
// integrity violation (Dialect::isIntegrityViolation), and nothing changes.
EntryChange deleteEntry(const db::Database& firm, const db::EntryKey& key);

// "Validare": an import entry (origin "IM") validates its whole declaration group through
// IMP_Validare_Import, any other entry itself alone through IMP_Validare_Import_RO. Throws
// DbError when the procedure refuses; the group is then as it was.
void validateEntry(const db::Database& firm, const SelectedEntry& entry);

// Whether goods of the selected entry's numbered declaration were consumed, as
// IMP_Fel_Import_Modificat tells (its flag -1 means consumed), asked with the declaration's
// number, date and customs office (Cod_Vama, fourth), so that a declaration of the same number
// and date at another office does not count. An entry whose declaration has no number or date
// yet asks nothing: false. "Nr Decl. Vam." refuses a consumed declaration and "Generare SAD"
// then writes it without renumbering its articles.
bool declarationConsumed(const db::Database& firm, const SelectedEntry& entry);
// The refusal of "Nr Decl. Vam." for a declaration from which goods were consumed.
QString consumedDeclarationRefusal();

// IMP_Setare_ModCumul: the cumulation mode of every entry of the group; true keeps the
// documents of the group apart.
void setCumulationMode(const db::Database& firm, const db::DvGroupKey& group, bool perDocument);

} // namespace tarvix::entries
