#pragma once

#include "database/RecordSetOptions.h"

#include <QList>
#include <QString>
#include <optional>

namespace tarvix {

// The fourteen tables of the general reference table editor, by their number (0 to 13):
// 0 goods kinds, 1 warehouses, 2 external partners, 3 raw materials, 4 finished products,
// 5 other goods, 6 restriction types, 7 restriction notes, 8 restrictions per customs code,
// 9 labour prices of finished products, 10 guarantee letters, 11 authorisations, 12 kinds of
// export goods, 13 the descriptions of the report catalogue.
enum class ReferenceDatabase { Firm, Common };

// A drop-down list of codes that a column of a reference table takes its values from: the
// list's control name, its query (code first, description second, on the table's database),
// the column it serves, whether it opens while the user types and whether the column may stay
// empty.
struct ReferenceList {
    QString name;
    QString sql;
    int column = -1;
    bool opensWhileTyping = false;
    bool emptyAllowed = false;
};

struct ReferenceTable {
    int type = 0;
    QString caption; // the window's caption and the printout's title
    ReferenceDatabase database = ReferenceDatabase::Firm;
    // The rows the editor shows and how it writes them back (every value bound).
    db::RecordSetOptions options;
    bool addsAndDeletes = true; // the report catalogue only changes its descriptions
};

class ReferenceTables {
public:
    static constexpr int count = 14;
    // The table of a number; nothing for a number outside 0 to 13. The guarantee letters are
    // those of the current firm (its fiscal code, a bound value) and every broker's letter.
    static std::optional<ReferenceTable> find(int type, const QString& currentFirmFiscalCode);
    // The code lists the columns of a table type take their values from (none for most).
    static QList<ReferenceList> lists(int type);
};

} // namespace tarvix
