#include "EntryListCommands.h"

#include "SelectedEntry.h"

#include "database/ResultSet.h"
#include "database/TransactionGuard.h"
#include "database/procedures/ProcedureRegistry.h"

#include <optional>

namespace tarvix::entries {

namespace {

QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

QVariant dateOrNull(const QDate& date)
{
    return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate));
}

QVariantList groupParameters(const db::DvGroupKey& group)
{
    return {group.Cod_Vama,
            group.Cod_Furnizor,
            group.Fel_Import,
            dateOrNull(group.DV_Data),
            group.Moneda,
            group.Doc_Transport,
            group.DV_Numar ? QVariant(*group.DV_Numar) : QVariant(QMetaType(QMetaType::QString))};
}

} // namespace

EntryChange deleteEntry(const db::Database& firm, const db::EntryKey& key)
{
    const db::SqlCondition where = key.condition();
    db::TransactionGuard transaction(firm);
    const db::ResultSet rows =
        firm.query(QStringLiteral("SELECT COALESCE(Validat, 0) FROM Magazie_Antet") + where.where(), where.params);
    if (rows.rowCount() == 0)
        return EntryChange::Missing;
    if (rows.value(0, 0).toInt() != 0)
        return EntryChange::Validated;
    firm.exec(QStringLiteral("DELETE FROM Magazie_Antet") + where.where(), where.params);
    transaction.commit();
    return EntryChange::Done;
}

void validateEntry(const db::Database& firm, const SelectedEntry& entry)
{
    const db::ProcedureRegistry& procedures = db::ProcedureRegistry::instance();
    if (entry.isImport()) {
        procedures.call(firm, QStringLiteral("IMP_Validare_Import"), groupParameters(entry.group()));
        return;
    }
    procedures.call(firm, QStringLiteral("IMP_Validare_Import_RO"),
                    {entry.key.Document_Numar, entry.key.Document_Data, entry.key.Cod_Magazie, entry.key.Cod_Intrare});
}

bool declarationConsumed(const db::Database& firm, const SelectedEntry& entry)
{
    if (entry.DV_Numar.trimmed().isEmpty() || !entry.DV_Data.isValid())
        return false;
    const db::ProcedureResult result =
        db::ProcedureRegistry::instance().call(firm, QStringLiteral("IMP_Fel_Import_Modificat"),
                                               {entry.DV_Numar, entry.DV_Data, 0, textOrNull(entry.Cod_Vama)});
    return result.params.size() > 2 && result.params.at(2).toInt() == -1;
}

void setCumulationMode(const db::Database& firm, const db::DvGroupKey& group, bool perDocument)
{
    QVariantList params = groupParameters(group);
    params << perDocument;
    db::ProcedureRegistry::instance().call(firm, QStringLiteral("IMP_Setare_ModCumul"), params);
}

} // namespace tarvix::entries
