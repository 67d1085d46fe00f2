#pragma once

#include "database/Database.h"
#include "database/RecordSetOptions.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace tarvix::db {
class RecordSet;
}

namespace tarvix::lookup {

// How the searched column must match the typed text; every mode ignores case.
enum class ColumnSearchMode {
    Exact,      // "Doar textul respectiv": equal to the text
    BeginsWith, // "Incepe cu textul respectiv"
    Contains,   // "Contine textul respectiv"
    Advanced,   // "Cautare avansata": parts joined by "+" must all be contained, by "-" any one
};

// Composes and runs the query of a column search. The caller's query is kept whole as a
// derived table and the condition goes around it, so that it applies to every row of the
// caller's result whatever that query's own WHERE holds. A closing ORDER BY of that query
// that names only the result's own columns (or positions) moves after the condition, so that
// the order of the rows found does not rest on the order of a nested query; any other
// ordering stays inside. The column is one of the result's own fields (checked against the
// result, then quoted); the typed text only ever travels as bound LIKE patterns with its
// wildcards escaped.
class ColumnSearchQuery {
public:
    // The LIKE patterns of a text: groups that must all match, each a list of alternatives of
    // which one must match. In the advanced mode "+" separates groups and "-" alternatives
    // (a text with both signs gives groups of alternatives); its parts lose their outer blanks
    // and an empty part matches every value that is not Null.
    static QList<QStringList> patterns(ColumnSearchMode mode, const QString& text);

    // The record set options of the result: those of the source with its query narrowed.
    // Throws std::invalid_argument when the column is none of the source result's fields,
    // DbError when the source query fails (TypedTextError when the text holds a NUL).
    static db::RecordSetOptions compose(const db::Database& db, const db::RecordSetOptions& source, const QString& column,
                                        ColumnSearchMode mode, const QString& text);
    // Opens the result of a search of a column of the source's rows on a connection.
    static std::unique_ptr<db::RecordSet> open(const db::Database& db, const db::RecordSetOptions& source,
                                               const QString& column, ColumnSearchMode mode, const QString& text);
};

} // namespace tarvix::lookup
