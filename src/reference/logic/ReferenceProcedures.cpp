#include "ReferenceProcedures.h"

#include "ArticleUnits.h"
#include "ImportRestrictions.h"
#include "TariffRates.h"

#include "database/DbValue.h"
#include "database/procedures/ProcedureParameters.h"
#include "database/procedures/ProcedureRegistry.h"

namespace tarvix {

namespace {

db::ResultSet tariffAtDateProcedure(const db::Database& common, QVariantList& params)
{
    const QVariant code = params.at(0);
    const bool onlyCode = !db::DbValue::isNull(params.at(2)) && params.at(2).toInt() == 1;
    std::optional<QString> only;
    if (onlyCode)
        only = db::DbValue::isNull(code) ? QString() : code.toString();
    const db::RecordSetStatement s = tariffListStatement(common, db::DbValue::toDate(params.at(1)), only);
    params[3] = s.sql;
    return common.query(s.sql, s.params);
}

db::ResultSet taxRatesProcedure(const db::Database& common, db::ProcedureParameters& params)
{
    params.set(3, QVariant());
    const auto rates = tariffTaxRates(common, params.text(0), params.optionalDate(1, u"data"), params.text(2));
    if (rates)
        params.set(3,
                   QStringList{rates->duty.toShortString(), rates->commission.toShortString(),
                               rates->vat.toShortString(), rates->other.toShortString()}
                       .join(QLatin1Char('|')));
    return {};
}

} // namespace

void registerReferenceProcedures(db::ProcedureRegistry& registry)
{
    registry.add(QStringLiteral("IMP_Tarif_Vamal"), 4, tariffAtDateProcedure);
    registry.add(QStringLiteral("Return_Tarif_Taxe"), 4, taxRatesProcedure);
    registry.add(QStringLiteral("Return_UM_Supl"), 2, [](const db::Database& firm, QVariantList& params) {
        params[1] = ArticleUnits::baseUnit(firm, params.at(0).toString()).value_or(QStringLiteral("0"));
        return db::ResultSet();
    });
    registry.add(QStringLiteral("Return_restrictii"), 1, [](const db::Database& common, QVariantList& params) {
        return importRestrictions(common, params.at(0).toString(), QDate::currentDate());
    });
}

} // namespace tarvix
