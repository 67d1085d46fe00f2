#include "OperationKinds.h"

#include "database/DbValue.h"

namespace tarvix {

namespace {

bool blank(const QVariant& value)
{
    return db::DbValue::isNull(value) || value.toString().trimmed().isEmpty();
}

// A flag taken as a truth value: any number but 0.
bool ticked(const QVariant& value)
{
    return !blank(value) && value.toDouble() != 0;
}

} // namespace

db::RecordSetOptions OperationKinds::kindsOptions()
{
    db::RecordSetOptions options;
    options.sql =
        QStringLiteral("SELECT COD_INTERN, DESCRIERE, Operatiune, Regim, NAT_TRANZ, Plata_COD, OP_SUSPENSIVA, "
                       "OP_VAMALA, EXONERARE_PARTIALA, PROCENT_EXONERARE, PROCENT_PERIOADA_LUNI, CADRU_LEGAL "
                       "FROM FEL_INTRARI_ANTET");
    options.table = QStringLiteral("FEL_INTRARI_ANTET");
    options.keyColumns = {QStringLiteral("COD_INTERN")};
    // The order the server keeps them in: by their key.
    options.orderBy = {{QStringLiteral("COD_INTERN"), false}};
    return options;
}

db::RecordSetOptions OperationKinds::taxRowsOptions()
{
    db::RecordSetOptions options;
    options.sql = QStringLiteral("SELECT COD_INTERN, Taxe_Cod, Taxe_Desc, ModPlata_COD, Procent_Aplicare "
                                 "FROM FEL_INTRARI_CONTINUT");
    options.table = QStringLiteral("FEL_INTRARI_CONTINUT");
    options.keyColumns = {QStringLiteral("COD_INTERN"), QStringLiteral("Taxe_Cod")};
    options.orderBy = {{QStringLiteral("Taxe_Cod"), false}};
    return options;
}

std::unique_ptr<db::RecordSet> OperationKinds::openKinds(const db::Database& common)
{
    auto kinds = db::RecordSet::open(common, kindsOptions());
    kinds->events().beforeRowChange = [](db::RecordSet& records, db::RecordSetChange change) {
        if (change != db::RecordSetChange::Delete)
            applyKindDefaults(records);
        return true;
    };
    return kinds;
}

std::unique_ptr<db::RecordSet> OperationKinds::openTaxRows(const db::Database& common, db::RecordSet& kinds)
{
    const QStringList link{QStringLiteral("COD_INTERN")};
    auto rows = db::RecordSet::openLines(common, taxRowsOptions(), &kinds, link, link);
    rows->events().beforeRowChange = [](db::RecordSet& records, db::RecordSetChange change) {
        if (change != db::RecordSetChange::Delete)
            applyTaxRowDefaults(records);
        return true;
    };
    return rows;
}

void OperationKinds::applyKindDefaults(db::RecordSet& kinds)
{
    for (int flag : {PartialExemption, Suspensive, CustomsOperation})
        if (blank(kinds.value(flag)))
            kinds.setValue(flag, 0);
    if (ticked(kinds.value(CustomsOperation)))
        return;
    for (int flag : {PartialExemption, Suspensive})
        if (ticked(kinds.value(flag)))
            kinds.setValue(flag, 0);
}

void OperationKinds::applyTaxRowDefaults(db::RecordSet& taxRows)
{
    if (blank(taxRows.value(TaxPercent)))
        taxRows.setValue(TaxPercent, 100);
}

} // namespace tarvix
