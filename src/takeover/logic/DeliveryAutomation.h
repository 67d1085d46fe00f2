#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"

#include <QList>
#include <QString>

#include <functional>

namespace tarvix::takeover {

// The four boxes of the delivery package window that choose how the deliveries of a package
// are worked: GEN_Check_PF, OP_Check_Consum_Deblocari, OP_Check_Consum_RO, Check_Filtru_Furnizor.
struct DeliveryAutomationOptions {
    bool finishedProducts = false; // the need from the technological sheets, else from the lines
    bool consumesReleases = false; // "Consuma DEBLOCARI": the implicit filter's customs-operation flag
    bool domesticGoods = false;    // "Consum marfuri proprii": the condition's domestic part
    bool supplierFilter = false;   // "Filtru Furnizor": one row naming the delivery's recipient as supplier
};

// How one delivery came out of the automatic operation.
struct DeliveryAutomationItem {
    enum class State {
        Closed,        // need, filter and closing stored
        LeftOpen,      // prepared, but the closing found nothing to consume ("Nimic de consumat")
        AlreadyClosed, // Validat set before the run: nothing done
        Failed         // a step failed: nothing of this delivery was kept
    };
    db::DeliveryKey key;
    State state = State::Failed;
    QString message; // "Nimic de consumat", or "Eroare: " with the error's code, CR LF, its description
};

struct DeliveryAutomationResult {
    QList<DeliveryAutomationItem> items;

    int count(DeliveryAutomationItem::State state) const;
    // "Nimic de operat automat" for a run without deliveries; otherwise "OPERARE AUTOMATA
    // FINALIZATA" with the counts and, one line each, the deliveries left open or failed.
    QString summary() const;
};

// Called before each delivery (its number from 1, the number of deliveries, a caption) and with
// the closing's progress captions, so that a window can repaint between steps.
using DeliveryAutomationProgress = std::function<void(int delivery, int deliveries, const QString& caption)>;

// Brings the deliveries to the closed state, one after another, each in one transaction:
// a delivery already closed (Validat) is left alone; otherwise its material need is generated
// again (from the sheets with finishedProducts, from its lines otherwise), its implicit filter
// rows written (the customs-operation flag with consumesReleases; the domestic-goods rows when
// consumesReleases and domesticGoods are both on), with supplierFilter one filter row asking for
// entries whose Cod_Furnizor is the delivery's Cod_Destinatar, the condition built from the rows
// and stored with its domestic part when domesticGoods (which the header's
// Consum_Marfuri_Interne then holds, as the closing reads it), and the delivery closed by the import
// declaration date. A step that fails rolls that delivery back whole and the next one goes on; a
// closing with nothing to consume keeps the need and filter and leaves the delivery open.
DeliveryAutomationResult runDeliveryAutomation(const db::Database& firm, const QList<db::DeliveryKey>& deliveries,
                                               const DeliveryAutomationOptions& options,
                                               const DeliveryAutomationProgress& progress = {});

} // namespace tarvix::takeover
