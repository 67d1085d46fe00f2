#pragma once

#include "database/DocumentKeys.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace tarvix::db {
class RecordSet;
}

namespace tarvix::entries {

// The import entry selected in the entry list, as the windows opened from the list read it:
// its key and the named header fields they need, never grid positions.
struct SelectedEntry {
    db::EntryKey key;
    bool Validat = false;
    bool CumulPeDoc = false;
    bool CostSuplimentar = false;
    bool RESTITUIRE_TOTALA = false;
    QString Provenienta; // "IM" an import entry, "RO" a domestic one
    QString Cod_Vama;
    QString Cod_Furnizor;
    QString Fel_Import;
    QDate DV_Data;
    QString Moneda;
    QString Doc_Transport;
    QString DV_Numar; // empty while the declaration has no number
    QString Fel_Op;
    QString Regim;
    QDate Termen;
    QVariant Curs_Schimb; // as stored; Null when missing
    QString SG_Numar;
    QDate SG_Data;
    QString Incoterms_COD;
    QString Incoterms_Loc;
    QString CF_Garant;

    bool isImport() const { return Provenienta == QLatin1String("IM"); }
    bool isDomestic() const { return Provenienta == QLatin1String("RO"); }
    // The customs declaration group the entry belongs to, its number included when it has one.
    db::DvGroupKey group() const;
    // "Acest document : <number> / <date>" as the list's refusals begin.
    QString documentText() const;
};

// The list row at `position` of a record set with the list's columns; nullopt when there is no
// such row or its document number is missing (Null, empty or a single blank).
std::optional<SelectedEntry> selectedEntryAt(const db::RecordSet& rows, int position);

} // namespace tarvix::entries
