#pragma once

#include "core/DecimalFwd.h"
#include "database/DocumentRecords.h"
#include "session/EditorMode.h"

#include <QStringList>

namespace tarvix::stock {

// The fields of an exemption invoice's header (Scutire_antet) in the editor's order.
struct ExemptionHeader {
    enum Column { NumarFactura, DataFactura, AutScutire, Valabila, AutPas, Moneda, Observatii };
    static QStringList fields();
};

// The fields of an exemption invoice's line (Scutire_continut), the grid's columns in order.
struct ExemptionLine {
    enum Column { NumarFactura, DataFactura, Pozitia, CodVamal, Descriere, Cantitate, UM, ValoareValuta };
    static QStringList fields();
};

// The record sets of one exemption invoice as its editor holds them (db::DocumentRecords): the
// header row that the key names and its lines in Pozitia order, read-only in view mode. A new
// line takes the header's key; a header whose number or date changes carries its lines along.
struct ExemptionRecords : db::DocumentRecords<db::ExemptionInvoiceKey> {
    static const db::DocumentTables& tables();
    // Throws DbError when either set cannot be read.
    static ExemptionRecords open(const db::Database& firm, const db::ExemptionInvoiceKey& key, EditorMode mode);

    // The invoice's total: the sum of its lines' currency values (0 without lines).
    static Decimal totalValue(const db::RecordSet* lines);
};


} // namespace tarvix::stock
