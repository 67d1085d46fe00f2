#pragma once

#include "database/Database.h"

#include <QHash>
#include <QString>
#include <QVariant>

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
    QString group;                  // Grupa: "MA" raw material, "PF" finished product
    QString defaultUnit;            // when the model has no unit column ("BUC" when blank)
    QString defaultTariffCode;      // when the model has no customs code column ("00000000000" when blank)
    bool blankNameIsDefault = true; // a Null or empty name from the file gives "PRELUAT" too
};

// An article as the run sees it: known (in MA_PF before its row) or created by that row.
struct ArticleRow {
    bool known = false;
    QVariant Denumire_RO, Denumire_EN, UM, Cod_Vamal, Tara_Orig, Greutate_Neta, Pret_Unitar;
};

// Looks an article up by its code in MA_PF and creates it when it is missing, on the run's
// connection (inside its transaction). An article created by an earlier row is known to the
// later ones. Every value is bound. Each code is read once per run: the rows of a code after
// its first take the article as MA_PF held it then (or as its first row stored it).
class ArticleLookup {
public:
    ArticleLookup(db::Database firm, NewArticleRules rules);

    // Throws DbError when the code is blank or the article cannot be read or stored.
    ArticleRow lookUpOrCreate(const QString& code, const ArticleFileValues& file);

    int created() const { return m_created; }

private:
    std::optional<ArticleRow> find(const QString& code) const;

    db::Database m_firm;
    NewArticleRules m_rules;
    int m_created = 0;
    // The articles read or created in this run, by their folded code.
    QHash<QString, ArticleRow> m_known;
};

} // namespace tarvix::takeover
