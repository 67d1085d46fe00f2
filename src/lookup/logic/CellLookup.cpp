#include "CellLookup.h"

#include "LookupCopy.h"

#include "database/RecordSetReader.h"
#include "database/procedures/ImpProcedures.h"
#include "session/AppState.h"

namespace tarvix::lookup {

namespace {

constexpr int kTariffDescription = 3;

std::optional<LookupRow> firstOf(const db::ResultSet& rows)
{
    if (rows.isEmpty())
        return std::nullopt;
    return LookupRow{rows.fields(), rows.row(0)};
}

} // namespace

std::optional<LookupRow> CellLookup::find(const LookupRequest& request)
{
    const AppState& state = AppState::instance();
    if (request.tariffMode) {
        QVariant query;
        return firstOf(
            db::procedures::IMP_Tarif_Vamal(state.CommonConnection, request.value, request.tariffDate, 1, query));
    }
    const db::Database& db = request.onFirmDatabase ? state.FirmConnection : state.CommonConnection;
    db::RecordSetReader reader(db, request.sql, request.params);
    if (!reader.next())
        return std::nullopt;
    const QVector<db::RecordSetColumn> columns = reader.describe();
    LookupRow row;
    for (const db::RecordSetColumn& column : columns)
        row.fields << column.name;
    row.values = reader.values(columns);
    return row;
}

bool CellLookup::run(LookupRequest& request)
{
    const std::optional<LookupRow> row = find(request);
    if (!row) {
        request.resultText = LookupCopy::notFoundText(request.value);
        return false;
    }
    if (request.tariffMode) {
        LookupCopy::tariff(request, *row);
        request.resultText = LookupCopy::foundText(*row, kTariffDescription, QStringLiteral("  -  "));
    } else {
        LookupCopy::pairs(request, *row);
        request.resultText = LookupCopy::foundText(*row, 1, QStringLiteral(" : "));
    }
    return true;
}

} // namespace tarvix::lookup
