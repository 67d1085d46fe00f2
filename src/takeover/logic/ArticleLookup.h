#pragma once

#include "database/Database.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace tarvix::takeover {

// What a buffer row gives for an article: one value per model column; no value when the model
// has no such column.
struct ArticleFileValues {
    std::optional<QVariant> name;        // Denumire_RO of a new article
    std::optional<QVariant> englishName; // Denumire_EN of a new article
    std::optional<QVariant> unit;
    std::optional<QVariant> tariffCode;
    std::optional<QVariant> country;
};

// How a run creates the articles it does not find; each take-over gives its own.
struct NewArticleRules {
    QString group;                  // Grupa: "MA" raw material, "PF" finished product; empty: none
    QString defaultUnit;            // when the model has no unit column ("BUC" when blank)
    QString defaultTariffCode;      // when the model has no customs code column ("00000000000" when blank)
    bool blankNameIsDefault = true; // a Null or empty name from the file gives "PRELUAT" too
    // Denumire_EN without a column in the file; with blankEnglishNameIsDefault, also for a Null
    // or empty one.
    QString unnamedEnglish = QStringLiteral("XXXXX");
    bool blankEnglishNameIsDefault = false;
    bool blankUnitIsDefault = false; // a Null or empty unit from the file gives the default unit
    // The file's customs code is taken (else the default), completed as the article editor
    // stores one (NormalizeTariffCode); otherwise the default is stored as it stands.
    bool tariffCodeFromFile = true;
};

// An article as the run sees it: known (in MA_PF before its row) or created by that row.
struct ArticleRow {
    bool known = false;
    QVariant Denumire_RO, Denumire_EN, UM, Cod_Vamal, Tara_Orig, Greutate_Neta, Pret_Unitar;
};

// Looks an article up by its code in MA_PF and creates it when it is missing, on the run's
// connection (inside its transaction), with statements prepared once. Every article seen is
// kept for the later rows of the run (an article created by an earlier row is known to them);
// one created inside a transaction that is rolled back is forgotten again (and no longer
// counted), so a later row creates it anew. Every value is bound.
class ArticleLookup {
public:
    ArticleLookup(db::Database firm, NewArticleRules rules);

    // Throws DbError when the code is blank or the article cannot be read or stored.
    ArticleRow lookUpOrCreate(const QString& code, const ArticleFileValues& file);

    // The articles created and still standing.
    int created() const { return m_state->created; }

private:
    std::optional<ArticleRow> find(const QString& code);

    struct State {
        QHash<QString, ArticleRow> seen; // by code as given
        int created = 0;
    };
    db::Database m_firm;
    NewArticleRules m_rules;
    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::optional<db::PreparedStatement> m_select, m_insert;
};

} // namespace tarvix::takeover
