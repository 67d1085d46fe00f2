/*
 * Writes test articles and their units through record sets and reads an article back with plain
 * SQL. The group picks the table and the stored group mark together, while setArticleNetWeight,
 * which is given only the code, searches both tables and so needs the article to be stored first.
 * A new unit is judged against the units already there before it is written. A write that reports
 * failure ends in an exception, so a test does not go on with half its data.
 */
#include "ArticleFixture.h"

#include "core/Decimal.h"
#include "database/DbValue.h"
#include "database/RecordSet.h"
#include "reference/logic/ArticleUnits.h"
#include "reference/logic/ReferenceTableRules.h"
#include "reference/logic/ReferenceTables.h"

#include <stdexcept>

namespace tarvix::test {

void addArticle(const db::Database& firm, ArticleGroup group, const QString& code, const QString& name,
                const QString& unit, const QString& tariffCode)
{
    const bool raw = group == ArticleGroup::RawMaterial;
    // Table 3 goes with the mark MA and table 4 with PF further down; setArticleNetWeight looks
    // through the same two numbers to find the row again.
    const std::optional<ReferenceTable> table = ReferenceTables::find(raw ? 3 : 4, QString());
    const std::unique_ptr<db::RecordSet> articles = db::RecordSet::open(firm, table->options);
    articles->addNew();
    articles->setValue(QStringLiteral("Cod_MA_PF"), code);
    articles->setValue(QStringLiteral("Denumire_RO"), name);
    articles->setValue(QStringLiteral("UM"), unit);
    articles->setValue(QStringLiteral("Grupa"), raw ? QStringLiteral("MA") : QStringLiteral("PF"));
    articles->setValue(QStringLiteral("Cod_Vamal"), ReferenceTableRules::NormalizeTariffCode(tariffCode));
    if (!articles->update())
        throw std::runtime_error("the article was not stored");
}

void setArticleNetWeight(const db::Database& firm, const QString& article, const QString& weight)
{
    for (int table : {3, 4}) {
        const std::optional<ReferenceTable> found = ReferenceTables::find(table, QString());
        const std::unique_ptr<db::RecordSet> articles = db::RecordSet::open(firm, found->options);
        for (int row = 0; row < articles->rowCount(); ++row)
            if (articles->value(row, articles->columnIndex(QStringLiteral("Cod_MA_PF"))).toString() == article) {
                // moveTo makes the row current before setValue changes it, and the chain stops at
                // the first step that fails.
                if (!articles->moveTo(row)
                    || !articles->setValue(QStringLiteral("Greutate_Neta"), Decimal::fromString(weight)->toVariant())
                    || !articles->update())
                    throw std::runtime_error("the article's net weight was not stored");
                // Only the first match is changed: a code present in both tables gets its weight
                // in table 3.
                return;
            }
    }
    throw std::runtime_error("no such article");
}

void addArticleUnit(const db::Database& firm, const QString& article, const QString& unit, bool base,
                    const QString& ratio)
{
    const std::unique_ptr<db::RecordSet> units = db::RecordSet::open(firm, ArticleUnits::options(firm, article, unit));
    QList<ReferenceTableRules::Unit> others;
    // A Null in column 2 counts as not base, the same as 0.
    for (int row = 0; row < units->rowCount(); ++row)
        others << ReferenceTableRules::Unit{units->value(row, 1).toString(),
                                            !db::DbValue::isNull(units->value(row, 2)) && units->value(row, 2).toInt() != 0,
                                            Decimal::fromVariant(units->value(row, 3))};
    const ReferenceTableRules::Unit row{unit, base, Decimal::fromString(ratio)};
    // An empty refusal means the unit is accepted; asking before addNew keeps a refused unit from
    // leaving a row behind.
    const QString refusal = ReferenceTableRules::unitRefusal(row, others);
    if (!refusal.isEmpty())
        throw std::invalid_argument(refusal.toStdString());
    units->addNew();
    units->setValue(0, article);
    units->setValue(1, unit);
    units->setValue(2, base ? 1 : 0);
    units->setValue(3, row.ratio->toVariant());
    if (!units->update())
        throw std::runtime_error("the article's unit was not stored");
}

QString storedArticle(const db::Database& firm, const QString& code)
{
    const db::ResultSet r = firm.query(
        QStringLiteral("SELECT Denumire_RO, Denumire_EN, UM, Cod_Vamal, Grupa FROM MA_PF WHERE Cod_MA_PF = ?"), {code});
    if (r.isEmpty())
        return QStringLiteral("-");
    QStringList v;
    // The bound must match the five selected columns. An empty column keeps its place, so name A
    // with an empty English name and unit KG begins as A||KG.
    for (int c = 0; c < 5; ++c)
        v << r.value(0, c).toString();
    return v.join(QLatin1Char('|'));
}

} // namespace tarvix::test
