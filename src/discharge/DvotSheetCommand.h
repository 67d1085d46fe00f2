#pragma once

#include "database/DocumentKeys.h"

namespace tarvix {

// "Fisa Arad" of the DVOT register for the selected declaration: "Selectati un document" for a
// blank number, "NU S-A CONSUMAT NIMIC" when no closing consumed from it; otherwise writes the
// run's Fisa_DVOT.xml (a failure to write it is shown and nothing opens) and shows catalogue
// report 99997 (99998 beyond 13 closings) for the declaration, modal. false when it stopped.
bool showDvotConsumptionSheet(const db::DeclarationKey& dvot);

} // namespace tarvix
