#pragma once

#include "deliveries/Frm_Lista_Iesiri.h"
#include "deliveries/logic/DeliveryListRequest.h"
#include "widgets/DataGrid.h"
#include "widgets/WindowRegistry.h"

#include <QHeaderView>
#include <QStringList>
#include <QTest>

namespace tarvix::test {

// The delivery list opened with a selection, and what its grid shows.
inline Frm_Lista_Iesiri* openDeliveryList(const deliveries::DeliveryListFilter& filter = {})
{
    return qobject_cast<Frm_Lista_Iesiri*>(ui::WindowRegistry::instance().open(DeliveryListRequest{filter}));
}

inline ui::DataGrid* deliveryGrid(const QWidget* list)
{
    return list->findChild<ui::DataGrid*>(QStringLiteral("ListaIesiri"));
}

// The document numbers of the rows shown, in their order.
inline QStringList deliveryNumbersShown(const QWidget* list)
{
    QStringList numbers;
    const ui::DataGrid* grid = deliveryGrid(list);
    for (int row = 0; grid && row < grid->recordCount(); ++row)
        numbers << grid->cellValue(row, 0).toString();
    return numbers;
}

// Makes the row showing that document number current, as a click on it does.
inline bool selectDeliveryRow(const QWidget* list, const QString& number)
{
    ui::DataGrid* grid = deliveryGrid(list);
    const int row = deliveryNumbersShown(list).indexOf(number);
    if (row < 0)
        return false;
    grid->setCurrentCell(row, 2);
    return grid->currentRecord() == row;
}

} // namespace tarvix::test
