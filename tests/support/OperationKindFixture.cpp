#include "OperationKindFixture.h"

#include "core/Decimal.h"
#include "reference/logic/OperationKinds.h"

#include <stdexcept>

namespace tarvix::test {

void addOperationKind(const db::Database& common, const QString& code, const QString& description,
                      const QString& operation, const QString& regime, bool suspensive,
                      const QList<KindTaxRow>& taxRows, bool customs)
{
    const std::unique_ptr<db::RecordSet> kinds = OperationKinds::openKinds(common);
    kinds->addNew();
    kinds->setValue(OperationKinds::InternalCode, code);
    kinds->setValue(OperationKinds::Description, description);
    kinds->setValue(OperationKinds::Operation, operation);
    kinds->setValue(OperationKinds::Regime, regime);
    kinds->setValue(OperationKinds::Suspensive, suspensive ? 1 : 0);
    kinds->setValue(OperationKinds::CustomsOperation, customs ? 1 : 0);
    if (!kinds->update())
        throw std::runtime_error("the operation kind was not stored");
    if (taxRows.isEmpty())
        return;
    const std::unique_ptr<db::RecordSet> taxes = OperationKinds::openTaxRows(common, *kinds);
    for (const KindTaxRow& row : taxRows) {
        taxes->addNew();
        taxes->setValue(OperationKinds::TaxCode, row.tax);
        taxes->setValue(OperationKinds::TaxPaymentMode, row.mode);
        if (!row.applies.isEmpty())
            taxes->setValue(OperationKinds::TaxPercent, Decimal::fromString(row.applies)->toVariant());
        if (!taxes->update())
            throw std::runtime_error("the operation kind's tax row was not stored");
    }
}

} // namespace tarvix::test
