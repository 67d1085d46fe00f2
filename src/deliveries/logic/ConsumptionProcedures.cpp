#include "ConsumptionProcedures.h"

#include "ClosedDeliveryDocuments.h"
#include "ConsumptionPreparation.h"
#include "ConsumptionReports.h"
#include "DeliveryProcedures.h"
#include "TechSheets.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/procedures/ProcedureRegistry.h"

#include <QDateTime>

namespace tarvix::deliveries {

using db::Database;
using db::DbError;
using db::DbValue;
using db::DeliveryKey;
using db::ResultSet;

namespace {

QString textParameter(const QVariantList& params, int index)
{
    const QVariant v = params.value(index);
    return DbValue::isNull(v) ? QString() : v.toString();
}

// A date parameter: a date, a date and time (its day), or an ISO text; DbError otherwise.
QDate dateParameter(const QString& procedure, const QVariantList& params, int index)
{
    const QVariant v = params.value(index);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString text = DbValue::isNull(v) ? QString() : v.toString().trimmed();
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        throw DbError(
            QStringLiteral("%1: parametrul %2 (\"%3\") nu este o data.").arg(procedure).arg(index + 1).arg(text));
    return date;
}

bool flagParameter(const QVariantList& params, int index)
{
    const QVariant v = params.value(index);
    if (DbValue::isNull(v))
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return v.toInt() != 0;
}

// Parameters `first`..`first + 3`: a delivery's key.
DeliveryKey keyParameter(const QString& procedure, const QVariantList& params, int first = 0)
{
    return {textParameter(params, first), dateParameter(procedure, params, first + 1), textParameter(params, first + 2),
            textParameter(params, first + 3)};
}

ResultSet countRow(int count)
{
    ResultSet rows(QStringList{QStringLiteral("Numar_Inregistrari")});
    rows.appendRow({count});
    return rows;
}

using Body = std::function<ResultSet(const Database&, QVariantList&, const QString&)>;

void add(db::ProcedureRegistry& registry, const QString& name, int parameters, Body body)
{
    registry.add(name, parameters, [name, body = std::move(body)](const Database& db, QVariantList& params) {
        return body(db, params, name);
    });
}

} // namespace

void registerConsumptionProcedures(db::ProcedureRegistry& registry)
{
    add(registry, consumption::checkFilter, 5, [](const Database& db, QVariantList& p, const QString& name) {
        p[4] = hasConsumptionFilter(db, keyParameter(name, p));
        return ResultSet();
    });
    add(registry, consumption::implicitFilter, 6, [](const Database& db, QVariantList& p, const QString& name) {
        writeImplicitFilter(db, keyParameter(name, p), flagParameter(p, 4), textParameter(p, 5), false);
        return ResultSet();
    });
    add(registry, consumption::implicitFilterDomestic, 6, [](const Database& db, QVariantList& p, const QString& name) {
        writeImplicitFilter(db, keyParameter(name, p), flagParameter(p, 4), textParameter(p, 5), true);
        return ResultSet();
    });
    add(registry, consumption::writeFilter, 6, [](const Database& db, QVariantList& p, const QString& name) {
        const WrittenFilter written = writeConsumptionFilter(db, keyParameter(name, p), flagParameter(p, 4));
        p[5] = written.text;
        return countRow(written.admittedRows);
    });
    add(registry, consumption::checkNeed, 5, [](const Database& db, QVariantList& p, const QString& name) {
        p[4] = hasMaterialNeed(db, keyParameter(name, p));
        return ResultSet();
    });
    add(registry, consumption::needForProducts, 4, [](const Database& db, QVariantList& p, const QString& name) {
        generateProductNeed(db, keyParameter(name, p));
        return ResultSet();
    });
    add(registry, consumption::needForReturns, 4, [](const Database& db, QVariantList& p, const QString& name) {
        generateReturnNeed(db, keyParameter(name, p));
        return ResultSet();
    });
    add(registry, consumption::checkProductsWithoutNeed, 5,
        [](const Database& db, QVariantList& p, const QString& name) {
            p[4] = !productsWithoutNeed(db, keyParameter(name, p)).isEmpty();
            return ResultSet();
        });
    add(registry, consumption::productsWithoutNeed, 4, [](const Database& db, QVariantList& p, const QString& name) {
        return deliveries::productsWithoutNeed(db, keyParameter(name, p));
    });
    add(registry, consumption::availableStock, 5, [](const Database& db, QVariantList& p, const QString& name) {
        return needAgainstStock(db, keyParameter(name, p), textParameter(p, 4));
    });
    add(registry, consumption::transferToRegime, 8, [](const Database& db, QVariantList& p, const QString& name) {
        transferToOtherRegime(db, keyParameter(name, p),
                              {textParameter(p, 4), textParameter(p, 5), textParameter(p, 6), textParameter(p, 7)});
        return ResultSet();
    });
    add(registry, consumption::checkWaste, 5, [](const Database& db, QVariantList& p, const QString& name) {
        p[4] = closedDeliveryHasWaste(db, keyParameter(name, p)) ? 1 : 0;
        return ResultSet();
    });
    add(registry, consumption::checkDeliveryExists, 5, [](const Database& db, QVariantList& p, const QString& name) {
        p[4] = deliverySaved(db, keyParameter(name, p));
        return ResultSet();
    });
    add(registry, consumption::newWasteDelivery, 9, [](const Database& db, QVariantList& p, const QString& name) {
        const DeliveryKey closed = keyParameter(name, p, 5);
        const DeliveryKey created{textParameter(p, 0), dateParameter(name, p, 1), closed.Cod_Magazie_Sursa,
                                  closed.Cod_Intrare_Sursa};
        makeWasteDelivery(db, closed, created, {textParameter(p, 2), textParameter(p, 3), textParameter(p, 4)});
        return ResultSet();
    });
    add(registry, consumption::productsWithoutSheet, 0,
        [](const Database& db, QVariantList&, const QString&) { return deliveries::productsWithoutSheet(db); });
    add(registry, consumption::productsWithSheet, 0,
        [](const Database& db, QVariantList&, const QString&) { return deliveries::productsWithSheet(db); });
    add(registry, consumption::deleteSheet, 1, [](const Database& db, QVariantList& p, const QString&) {
        deliveries::deleteSheet(db, db::TechSheetKey{textParameter(p, 0)});
        return ResultSet();
    });
}

} // namespace tarvix::deliveries
