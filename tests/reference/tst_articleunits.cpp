#include "ReferenceData.h"

#include "support/FirmDatabases.h"

#include "database/DbValue.h"
#include "database/procedures/ProcedureRegistry.h"
#include "reference/logic/ArticleUnits.h"
#include "reference/logic/ReferenceProcedures.h"
#include "core/Decimal.h"

#include <QTest>

using namespace tarvix;
using tarvix::test::FirmDatabases;

namespace {

// Rows of UM and Raport as "UM Raport".
QStringList unitsOf(const db::ResultSet& rows)
{
    QStringList out;
    for (int row = 0; row < rows.rowCount(); ++row)
        out << rows.value(row, 0).toString() + QLatin1Char(' ')
                + Decimal::fromVariant(rows.value(row, 1)).value_or(Decimal()).toShortString();
    return out;
}

} // namespace

class TestArticleUnits : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerReferenceProcedures(db::ProcedureRegistry::instance()); }

    // MP1 is kept in BUC (its base unit) and BAX of 12; MP2 has no units of its own. A unit cell offers an
    // article's units base first, a unit brings its ratio, and the base unit is found whatever
    // the case of the code; Return_UM_Supl gives it, or "0" when the article may take any unit.
    void unitsOfAnArticle_data() { test::addEngineRows(); }
    void unitsOfAnArticle()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            FirmDatabases f(engine);
            test::addReferenceRows(f.common, f.firm);
            QCOMPARE(unitsOf(ArticleUnits::offered(f.firm, QStringLiteral("MP1"))), (QStringList{"BUC 1", "BAX 12"}));
            QCOMPARE(unitsOf(ArticleUnits::offered(f.firm, QStringLiteral("MP2"))), QStringList());
            // Without an article: the general units of every firm, each of ratio 1, in no set order.
            QStringList general = unitsOf(ArticleUnits::offered(f.firm, std::nullopt));
            general.sort();
            QCOMPARE(general, (QStringList{"BUC 1", "KG 1", "L 1", "M 1", "M2 1", "PER 1", "SET 1"}));
            QCOMPARE(Decimal::fromVariant(ArticleUnits::ratio(f.firm, QStringLiteral("MP1"), QStringLiteral("BAX"))),
                     Decimal(12));
            QVERIFY(db::DbValue::isNull(ArticleUnits::ratio(f.firm, QStringLiteral("MP1"), QStringLiteral("KG"))));
            QCOMPARE(ArticleUnits::baseUnit(f.firm, QStringLiteral("mp1")),
                     std::optional<QString>(QStringLiteral("BUC")));
            QCOMPARE(ArticleUnits::baseUnit(f.firm, QStringLiteral("MP2")), std::nullopt);

            auto& registry = db::ProcedureRegistry::instance();
            QCOMPARE(registry.call(f.firm, QStringLiteral("Return_UM_Supl"), {QStringLiteral("mp1"), QVariant()})
                         .params.at(1)
                         .toString(),
                     QStringLiteral("BUC"));
            QCOMPARE(registry.call(f.firm, QStringLiteral("Return_UM_Supl"), {QStringLiteral("MP2"), QVariant()})
                         .params.at(1)
                         .toString(),
                     QStringLiteral("0"));
            // The restrictions of 85171200000 in force today: its chapter's licence and its own
            // certificate, not the heading's that ended yesterday.
            const db::ResultSet restrictions =
                registry.call(f.common, QStringLiteral("Return_restrictii"), {QStringLiteral("85171200000")}).rows;
            QStringList codes;
            for (int row = 0; row < restrictions.rowCount(); ++row)
                codes << restrictions.value(row, 0).toString() + QLatin1Char(' ')
                        + restrictions.value(row, 1).toString();
            QCOMPARE(codes, (QStringList{"8517 LIC", "85171200000 CER"}));
        });
    }
};

QTEST_GUILESS_MAIN(TestArticleUnits)
#include "tst_articleunits.moc"
