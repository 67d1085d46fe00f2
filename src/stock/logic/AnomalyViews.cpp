/*
 * Turns a selection item into its view, and a view into its look and its read options. The view's
 * name ties kLooks to anomalyKinds, so a new kind needs a row in both.
 */
#include "AnomalyViews.h"

#include "stock/logic/AnomaliesRequest.h"

#include <stdexcept>

namespace tarvix::stock {

namespace {

struct AnomalyLook {
    const char* view;
    const char* caption;
    quint32 backColor;
};
const AnomalyLook kLooks[] = {
    {"DiferenteConsum", "Diferente Cantitative Initial-Ramas-Consum", 0x00FFC0FF},
    {"DiferenteUMSupl", "Diferente Cantitative UM Suplimentare", 0x00C0FFC0},
    {"Duplicate_DVOT_Count", "DUPLICATE DVOT-uri ", 0x00FFFFC0},
};

} // namespace

QString anomalyViewOfItem(const QString& item)
{
    // The item's text must match exactly, case included, while the lookups by view name ignore
    // case.
    for (const AnomalyKind& kind : anomalyKinds)
        if (item == QLatin1String(kind.item))
            return QLatin1String(kind.view);
    return {};
}

AnomalyListLook anomalyListLook(const QString& view)
{
    for (const AnomalyLook& look : kLooks)
        if (view.compare(QLatin1String(look.view), Qt::CaseInsensitive) == 0)
            return {QLatin1String(look.caption), look.backColor};
    // An unknown view gets an empty caption and the struct's default white, not an error.
    return {};
}

db::RecordSetOptions anomalyViewOptions(const QString& view)
{
    for (const AnomalyKind& kind : anomalyKinds) {
        if (view.compare(QLatin1String(kind.view), Qt::CaseInsensitive) != 0)
            continue;
        db::RecordSetOptions options;
        // A view name cannot be a bound parameter, so the table's own spelling goes into the SQL,
        // not the caller's text.
        options.sql = QStringLiteral("SELECT * FROM ") + QLatin1String(kind.view);
        return options;
    }
    throw std::invalid_argument("no anomaly view: " + view.toStdString());
}

} // namespace tarvix::stock
