/*
 * Connects the generic document records to the two delivery tables, sums a delivery's lines and
 * gives the starting flags of a new header.
 */
#include "DeliveryRecords.h"

#include "DeliveryColumns.h"

namespace tarvix::deliveries {

const db::DocumentTables& DeliveryRecords::tables()
{
    // Built once and shared by later calls. The field order is that of the enums, which lets
    // totalsOf sum by enumerator.
    static const db::DocumentTables kTables{QStringLiteral("Iesiri_Antet"),
                                            QStringLiteral("Iesiri_Continut"),
                                            DeliveryHeader::fields(),
                                            DeliveryLine::fields(),
                                            QStringLiteral("Pozitia"),
                                            {QStringLiteral("Validat")}};
    return kTables;
}

DeliveryRecords DeliveryRecords::open(const db::Database& firm, const db::DeliveryKey& key, EditorMode mode)
{
    DeliveryRecords records;
    // The last argument is false for View alone; adding and both ways of modifying open the
    // records alike.
    records.openAs(firm, tables(), key, mode != EditorMode::View);
    return records;
}

DeliveryRecords::Totals DeliveryRecords::totalsOf(const db::RecordSet* lines)
{
    Totals t;
    // Without a line set the totals keep their initial state.
    if (!lines)
        return t;
    t.quantity = lines->sum(DeliveryLine::CantitateSupl);
    t.value = lines->sum(DeliveryLine::ValoareValuta);
    return t;
}

QList<std::pair<int, int>> newDeliveryFlags()
{
    using H = DeliveryHeader::Column;
    // Pairs of header position and starting value; header fields not named here get none from this
    // list.
    return {{H::OpVamala, 1},           {H::ObtinerePf, 1},           {H::TransfAltRegim, 0},
            {H::ObtinereDeseuri, 1},    {H::OperatiuneCuIncasare, 1}, {H::ConsumMarfuriInterne, 0},
            {H::ConsumaOpSuspensiva, 1}};
}

} // namespace tarvix::deliveries
