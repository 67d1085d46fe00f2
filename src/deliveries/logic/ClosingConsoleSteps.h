#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"

#include <QLocale>
#include <QString>

namespace tarvix::deliveries {

// A flag as a procedure or a row gives it (a boolean, a number or its text): set when not 0.
bool procedureFlag(const QVariant& value);

// What the closing console reads of a delivery's header as stored when it closes it: whether it
// is closed already, whether it passes into another suspensive regime and where to.
struct ClosingHeader {
    bool found = false;
    bool closed = false;           // Validat
    bool customsOperation = false; // Op_Vamala: the stock is taken by declaration date
    bool transfer = false;         // Transf_Alt_Regim
    QVariant destinationWarehouse; // Cod_Magazie_Destinatie
    QVariant destinationGoodsKind; // Cod_Intrare_Destinatie
};
// Throws DbError.
ClosingHeader readClosingHeader(const db::Database& firm, const db::DeliveryKey& key);

// Whether some product line of the delivery has no need (Iesiri_verifica_PF_Fara_Necesar).
bool productsWithoutNeedExist(const db::Database& firm, const db::DeliveryKey& key);

// Has the firm database make the import entry of a closed delivery that passes into another
// suspensive regime (Iesiri_TransfAltRegim), in the destination warehouse and goods kind, with
// the customs office given (its default when empty) and the transport document kind "CMR".
// Throws DbError.
void transferToOtherRegime(const db::Database& firm, const db::DeliveryKey& key, const QString& warehouse,
                           const QString& goodsKind, const QString& customsOffice);
// The customs office of an entry made by a transfer: the setting's, or "873" when it has none.
QString transferCustomsOffice(const QString& setting);

// The seconds a closing took as the console writes them: at most six decimals, no digit before
// the separator below one, the separator kept for whole seconds (3.140625, ".5", "12.", ".").
QString closingSecondsText(double seconds, const QLocale& locale);

} // namespace tarvix::deliveries
