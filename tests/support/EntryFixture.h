#pragma once

#include "support/FirmDatabases.h"

#include "core/DecimalFwd.h"
#include "database/DocumentKeys.h"

#include <QStringList>

namespace tarvix::test {

// A firm with the reference rows an import entry needs and one saved entry of three lines, the
// numbers docs/rules.md works its examples with ("Import entry values and redistribution"):
//
//   entry IMP-1 of 15.03.2024, warehouse M1, goods kind MA, origin IM, supplier F1, EUR at 4.9735
//   Poz Article UM  Raport Cantitate_Supl Cantitate PretUnitar_Valuta Valoare_Valuta Brut  Net  Colete
//   1   MAT-1   T   1000   2.5            2500      400               1000           2600  2500 5
//   2   MAT-2   BUC 1      10             10        25                250            22    20   1
//   3   MAT-3   M   1      3              3         33.333333         100            31    30   1
//
// Nothing is consumed (Cantitate_ramasa = Cantitate). Reference rows: warehouses M1, M2; supplier
// F1; articles MAT-1 (base KG, also T = 1000 KG), MAT-2 (base BUC), MAT-3 (base M), all of group
// MA. The entry procedures are registered.
struct EntryFixture : FirmDatabases {
    explicit EntryFixture(db::Engine engine);

    static db::EntryKey entryKey();
    static db::EntryLineKey lineKey(int position);

    // Consumes `quantity` of a line as a delivery's closing does: one consumption row of the
    // delivery CONSUM-<position> (not itself saved) naming the line, which lowers its remaining
    // quantity.
    void consume(int position, const Decimal& quantity) const;
    // Sets the entry's Validat flag (any non-zero value counts as set).
    void setValidated(int flag) const;
    // Types a header field of a saved entry anew and saves it, as the entry editor does.
    void retypeHeader(const db::EntryKey& key, const QString& column, const QString& text) const;

    // One column of the entry's lines in position order, numbers in their shortest point
    // notation ("2.5", "1000"), Null as "-".
    QStringList column(const QString& field, const db::EntryKey& key = entryKey()) const;
    // Number of header rows and of line rows under the key.
    int headerCount(const db::EntryKey& key = entryKey()) const;
    int lineCount(const db::EntryKey& key = entryKey()) const;
};

// A stored number in its shortest point notation ("2.5", "1000", "-0.001"); Null as "-"; any
// other value as its text.
QString shortNumber(const QVariant& value);

} // namespace tarvix::test
