#include "AdditionalCodes.h"

#include "database/DbValue.h"

namespace tarvix {

namespace {

const QStringList kLink{QStringLiteral("Aditional_COD")};

} // namespace

std::unique_ptr<db::RecordSet> AdditionalCodes::openCodes(const db::Database& common)
{
    db::RecordSetOptions options;
    options.sql = QStringLiteral("SELECT Aditional_COD, Aditional_DESC FROM ASY_Aditional WHERE Aditional_COD <> ?");
    options.params = {noCode()};
    options.table = QStringLiteral("ASY_Aditional");
    options.keyColumns = kLink;
    options.orderBy = {{QStringLiteral("Aditional_COD"), false}};
    return db::RecordSet::open(common, options);
}

std::unique_ptr<db::RecordSet> AdditionalCodes::openRegimes(const db::Database& common, db::RecordSet& codes)
{
    db::RecordSetOptions options;
    options.sql = QStringLiteral("SELECT Aditional_COD, Regim_COD FROM ASY_Regim_Aditional");
    options.table = QStringLiteral("ASY_Regim_Aditional");
    options.keyColumns = {QStringLiteral("Aditional_COD"), QStringLiteral("Regim_COD")};
    options.orderBy = {{QStringLiteral("Regim_COD"), false}};
    return db::RecordSet::openLines(common, options, &codes, kLink, kLink);
}

std::unique_ptr<db::RecordSet> AdditionalCodes::openTaxRules(const db::Database& common, db::RecordSet& codes)
{
    db::RecordSetOptions options;
    options.sql = QStringLiteral("SELECT Aditional_COD, Aditional_Taxa, Aditional_MP_DEF, Aditional_MP, "
                                 "Aditional_Procent_Aplicare FROM ASY_Aditional_MP");
    options.table = QStringLiteral("ASY_Aditional_MP");
    options.keyColumns = {QStringLiteral("Aditional_COD"), QStringLiteral("Aditional_Taxa")};
    options.orderBy = {{QStringLiteral("Aditional_Taxa"), false}};
    auto rules = db::RecordSet::openLines(common, options, &codes, kLink, kLink);
    rules->events().beforeRowChange = [](db::RecordSet& records, db::RecordSetChange change) {
        if (change != db::RecordSetChange::Delete)
            applyTaxRuleDefaults(records);
        return true;
    };
    return rules;
}

void AdditionalCodes::applyTaxRuleDefaults(db::RecordSet& rules)
{
    const QVariant percent = rules.value(RulePercent);
    if (db::DbValue::isNull(percent) || percent.toString().trimmed().isEmpty())
        rules.setValue(RulePercent, 100);
}

void AdditionalCodes::add(const db::Database& common, const QString& code, const QString& description)
{
    common.exec(QStringLiteral("INSERT INTO ASY_Aditional (Aditional_COD, Aditional_DESC) VALUES (?, ?)"),
                {code, description});
}

db::ResultSet AdditionalCodes::forRegime(const db::Database& common, const QString& regime)
{
    const QString chosen = regime.isEmpty() ? defaultRegime() : regime;
    return common.query(QStringLiteral("SELECT ASY_Regim_Aditional.Aditional_COD, ASY_Aditional.Aditional_DESC "
                                       "FROM ASY_Regim_Aditional INNER JOIN ASY_Aditional "
                                       "ON ASY_Regim_Aditional.Aditional_COD = ASY_Aditional.Aditional_COD "
                                       "WHERE ASY_Regim_Aditional.Regim_COD = ? "
                                       "ORDER BY ASY_Regim_Aditional.Aditional_COD"),
                        {chosen});
}

} // namespace tarvix
