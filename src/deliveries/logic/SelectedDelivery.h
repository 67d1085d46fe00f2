#pragma once

#include "database/DocumentKeys.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tarvix::db {
class RecordSet;
}

namespace tarvix::deliveries {

// The delivery selected in the delivery list, as the windows opened from the list read it:
// its key and the named header fields they need, never grid positions.
struct SelectedDelivery {
    db::DeliveryKey key;
    bool Validat = false; // closed: its consumption is done
    bool Op_Vamala = false;
    bool Obtinere_PF = false;
    bool Transf_Alt_Regim = false;
    bool Consum_Marfuri_Interne = false;
    bool Consuma_Op_Suspensiva = false;
    QString Regim;
    QString Cod_Magazie_Destinatie;
    QString Cod_Intrare_Destinatie;
    QString DV_Numar;
    QDate DV_Data;
    QString Cod_Vama;

    // "Acest document : <number> / <date>" as the list's refusals begin.
    QString documentText() const;
};

// The list row at `position` of a record set with the list's columns; nullopt when there is no
// such row or its document number is missing (Null, empty or a single blank).
std::optional<SelectedDelivery> selectedDeliveryAt(const db::RecordSet& rows, int position);

} // namespace tarvix::deliveries
