#include "GuaranteeLetterFixture.h"

#include "core/Decimal.h"
#include "database/RecordSet.h"
#include "reference/logic/ReferenceTables.h"

#include <stdexcept>

namespace tarvix::test {

void addGuaranteeLetter(const db::Database& common, const QString& firmFiscalCode, const QString& fiscalCode,
                        const QString& number, const QDate& start, const QDate& end, const QString& sum, bool broker)
{
    const std::optional<ReferenceTable> table = ReferenceTables::find(10, firmFiscalCode);
    const std::unique_ptr<db::RecordSet> rows = db::RecordSet::open(common, table->options);
    rows->addNew();
    rows->setValue(QStringLiteral("Cod_Fiscal"), fiscalCode);
    rows->setValue(QStringLiteral("SG_Numar"), number);
    rows->setValue(QStringLiteral("SG_Data_Inceput"), start);
    rows->setValue(QStringLiteral("SG_Data_Sfirsit"), end);
    rows->setValue(QStringLiteral("SG_Suma"), Decimal::fromString(sum)->toVariant());
    rows->setValue(QStringLiteral("SG_Banca"), QStringLiteral("BANCA"));
    rows->setValue(QStringLiteral("SG_Anulata"), 0);
    rows->setValue(QStringLiteral("SG_Comisionar"), broker ? 1 : 0);
    if (!rows->update())
        throw std::runtime_error("the guarantee letter was not stored");
}

} // namespace tarvix::test
