#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"

#include <functional>

namespace tarvix::deliveries {

// How a closing ended: ElapsedSeconds and Succeeded as callers read them (0 and true when there
// was nothing to consume, -1 and false after an error), and the text to show the user: empty
// after a closing, "Nimic de consumat" when the delivery had nothing to consume (no need, or no
// stock left that its filter admits), "Eroare: " with the error's code and, on a second line,
// its description after an error.
struct CloseDeliveryResult {
    double ElapsedSeconds = 0;
    bool Succeeded = false;
    QString message;
    bool inOneStatement = false; // the engine worked the whole need in one statement (see closeDelivery)
};

// Called once with 0, N and "Asteptati va rog . . . . . " before the first need row, then before
// each need row is worked: its number n (1..N), N, and the progress caption ("Scad Necesarul
// pentru ... <product>  ==========  MATERIAL:  <material>"). Never called when there is no need
// row to consume.
using ClosingProgress = std::function<void(int row, int rows, const QString& caption)>;

// Closes a delivery: consumes its material need (the rows of Iesiri_Necesar whose net plus waste
// is not 0, in the order they were written) from the stock rows of the same material (its code
// compared under the folding rule, TextFold) that its consumption filter admits, oldest first
// (by the date of the import declaration when `byDeclarationDate`, else by the entry document's
// date; rows without that date first; the entry's key and the line's position order rows of one
// date), writes one consumption row per take (Iesiri_Consum, whose rows move the stock), and
// sets Validat to 1, also when part of the need found no stock. A closing that takes nothing at
// all ends at "Nimic de consumat" and changes nothing: the delivery stays open. The delivery's
// earlier consumption rows are removed first, which gives their quantities back to the stock
// rows they name. A delivery made of a closed delivery's waste (createWasteDelivery) takes
// nothing: that closing already took the waste from the stock; it is only marked closed.
//
// Everything happens in one transaction: after an error the stock, the consumption rows and
// Validat are exactly as before. The stock rows it takes from are locked until it ends, so that
// two workstations closing over the same stock take turns; on SQLite the transaction holds the
// database from its start. The filter is the one rebuilt from the delivery's filter rows and
// checked against the condition stored with it (storedConsumptionFilter); it is never run as
// stored text.
//
// Where the engine runs stored functions (Dialect::runsStoredFunctions) the walk over the stock
// runs in the engine, one call for a run of need rows, with the same rules and the same rows
// written; `walk` Program keeps it in the program, row by row, on every engine. Where the filter
// tests no quantity the walk changes, or admits a row exactly while it has something left, the
// engine works the whole need in one statement over running sums, with the same rows written,
// wherever that is provably the walk (else as above); EngineRowByRow never does.
enum class ClosingWalk { Engine, Program, EngineRowByRow };
CloseDeliveryResult closeDelivery(const db::Database& firm, const db::DeliveryKey& key, bool byDeclarationDate,
                                  const ClosingProgress& progress = {}, ClosingWalk walk = ClosingWalk::Engine);

// Removes the delivery's consumption rows; each gives its quantities back to the stock row it
// names (the firm schema's consumption trigger), in the caller's transaction. Returns the
// number of rows removed.
int removeDeliveryConsumption(const db::Database& firm, const db::DeliveryKey& key);

} // namespace tarvix::deliveries
