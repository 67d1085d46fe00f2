#pragma once

#include "database/Database.h"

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
// later ones. Every value is bound.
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
};

} // namespace tarvix::takeover
