#pragma once

namespace tarvix::admin {

// The commands of the menu "Intretinere", each run on the current firm (the application
// state's FirmConnection) and reporting through message boxes. Commands that change data are
// refused to a login that may only read.
class MaintenanceCommands {
public:
    // "Reindexare": rebuilds the firm database's indexes on a connection of its own, opened
    // with the session's login, and tells how many tables were reindexed.
    static void reindex();
    // "VerificareScurta": the quick check procedure; OK or the way to the anomalies.
    static void quickCheck();
    // "Diferente-Anomalii": closes the other windows, counts the three anomaly views and opens
    // the anomaly window with the views that have rows, or says that there is nothing.
    static void anomalies();
    // "Reparare": counts the two kinds of quantity differences and runs both repairs.
    static void repair();
    // "Calculeaza Toate": asks for the access code (typed masked) and opens the batch
    // recalculation window when it is right; a wrong code does nothing.
    static void recalculateAll();
};

} // namespace tarvix::admin
