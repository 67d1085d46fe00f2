#pragma once

#include "support/DocumentListProbe.h"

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
    return documentNumbersShown(deliveryGrid(list));
}

// Makes the row showing that document number current, as a click on it does.
inline bool selectDeliveryRow(const QWidget* list, const QString& number)
{
    return selectDocumentRow(deliveryGrid(list), number);
}

} // namespace tarvix::test
