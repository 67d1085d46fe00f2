/*
 * Finds the row for a code and copies it into the request's target, by the request's own SQL or,
 * in tariff mode, by a tariff search at a date. On both paths a miss sets only the result text and
 * returns false before any copying, so the target stays untouched.
 */
#include "CellLookup.h"

#include "LookupCopy.h"

#include "database/RecordSetReader.h"
#include "reference/logic/TariffAtDate.h"
#include "session/AppState.h"

namespace tarvix::lookup {

std::optional<LookupRow> CellLookup::find(const LookupRequest& request)
{
    const AppState& state = AppState::instance();
    const db::Database& db = request.onFirmDatabase ? state.FirmConnection : state.CommonConnection;
    db::RecordSetReader reader(db, request.sql, request.params);
    // Only the first row counts: further matches are ignored, and the query's order decides which
    // one is taken.
    if (!reader.next())
        return std::nullopt;
    const QVector<db::RecordSetColumn> columns = reader.describe();
    LookupRow row;
    for (const db::RecordSetColumn& column : columns)
        row.fields << column.name;
    // Values are read with the same column list that gave the names, so the two lists stay
    // parallel by position.
    row.values = reader.values(columns);
    return row;
}

bool CellLookup::run(LookupRequest& request)
{
    // Tariff mode uses neither the request's SQL nor its database flag: it reads the common
    // database by code and date.
    if (request.tariffMode) {
        const std::optional<TariffRow> row =
            tariffRowAt(AppState::instance().CommonConnection, request.value, request.tariffDate);
        if (!row) {
            request.resultText = LookupCopy::notFoundText(request.value);
            return false;
        }
        LookupCopy::tariff(request, *row);
        request.resultText = LookupCopy::foundText(LookupCopy::tariffFound(*row), 1, QStringLiteral("  -  "));
        return true;
    }
    const std::optional<LookupRow> row = find(request);
    if (!row) {
        request.resultText = LookupCopy::notFoundText(request.value);
        return false;
    }
    LookupCopy::pairs(request, *row);
    request.resultText = LookupCopy::foundText(*row, 1, QStringLiteral(" : "));
    return true;
}

} // namespace tarvix::lookup
