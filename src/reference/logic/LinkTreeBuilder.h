#pragma once

#include "LinkTree.h"

#include "database/Database.h"

#include <functional>

namespace tarvix {

// Builds the link trees of the common database's code lists:
// - Agreements: each tariff preference with Include set (by Pref_COD), its text the
//   description in capitals, key Pref_COD + " ID"; under it the countries that signed it
//   (Tari_Pref with Tari, by Tara_COD), text "code - name", key Pref_COD + Tara_COD + " ID_1".
// - Operations: each operation kind (by Op_COD), text "code - description" in capitals, key
//   Op_COD + " ID_1"; the customs regimes under the kinds that LinkTreeRegimeRule names, in the
//   order the server returns them, text "code - description".
// A row whose parent node is missing or whose key repeats is skipped; the build goes on.
class LinkTreeBuilder {
public:
    enum class Mode { None, Agreements, Operations };

    // What the build tells its window while it reads: the stage's status text, the number
    // of rows of the stage, and the rows done so far (every row counts, placed or not).
    struct Progress {
        std::function<void(const QString& text)> stage;
        std::function<void(int rowCount)> start;
        std::function<void(int done)> advance;
    };

    static QString caption(Mode mode);

    explicit LinkTreeBuilder(db::Database database, Progress progress = {});

    // Empties `tree` and adds the mode's nodes. Returns the number of rows skipped. Throws
    // DbError when a query fails; the nodes added until then stay in the tree.
    int build(Mode mode, LinkTree& tree) const;

private:
    int buildAgreements(LinkTree& tree) const;
    int buildOperations(LinkTree& tree) const;
    db::ResultSet read(const QString& stage, const QString& sql) const;
    void advance(int done) const;

    db::Database m_db;
    Progress m_progress;
};

} // namespace tarvix
