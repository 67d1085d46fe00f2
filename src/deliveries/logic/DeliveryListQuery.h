#pragma once

#include "DeliveryListFilter.h"

#include "database/RecordSetCondition.h"
#include "database/RecordSetOptions.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace tarvix::deliveries {

// One column of the delivery list: its field of Iesiri_Antet and how the list shows it.
using DeliveryListColumn = db::DocumentListColumn;

// The columns of the delivery list in their fixed order. Windows that work on the list's
// selected delivery read it by name (SelectedDelivery), but the positions stay as they are:
// 0-3 the DeliveryKey, 4 Op_Vamala, 12 Regim, 16 Consum_Marfuri_Interne.
const QList<DeliveryListColumn>& deliveryListColumns();

// The two fixed orders of the list: by delivery (newest delivery first) and by declaration
// (newest declaration first).
QList<db::RecordSetSortKey> deliveryOrder();
QList<db::RecordSetSortKey> declarationOrder();

// The order a click on a column's heading gives: that column ascending, then the delivery
// order without that column. A second click gives the same order.
QList<db::RecordSetSortKey> headingOrder(const QString& field);

// The record set of the list: its columns from Iesiri_Antet under the filter, in that order.
db::RecordSetOptions deliveryListOptions(const db::Dialect& dialect, const DeliveryListFilter& filter,
                                         const QList<db::RecordSetSortKey>& order);

} // namespace tarvix::deliveries
