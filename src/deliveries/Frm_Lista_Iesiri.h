#pragma once

#include "deliveries/logic/DeliveryListRequest.h"
#include "deliveries/logic/SelectedDelivery.h"

#include "session/EditorMode.h"
#include "widgets/DocumentListWindow.h"
#include "firmui/FirmWindow.h"

namespace tarvix {

// "Lista Iesirilor - Livrarilor": the deliveries of the selection's year and goods kind, the hub
// of all work on deliveries. The number and date stay frozen at the left; closed deliveries
// are written in blue. A heading click sorts by its column, then by the delivery order; the
// two buttons above the list go back to the delivery or the declaration order. The search
// row finds or filters by one column. The list reads its rows again, keeping the current
// delivery, when it is activated after an editor it opened to change data, and after a delete
// or a reopening. Other windows take the selected delivery by its key and named fields
// (selectedDelivery()), never by the list's column positions.
class Frm_Lista_Iesiri : public ui::DocumentListWindow, private FirmWindow {
    Q_OBJECT
public:
    using Request = DeliveryListRequest;

    explicit Frm_Lista_Iesiri(QWidget* parent = nullptr);

    // Reads the deliveries of the request's selection. False when they could not be read: the
    // database's error is shown (an empty list would hide it) and the window closes.
    bool apply(const Request& request);

    std::optional<deliveries::SelectedDelivery> selectedDelivery() const;
    // The mode of the last editor the list opened; View keeps the list from reading its rows
    // again on activation.
    EditorMode lastEditorMode() const { return m_lastMode; }

    // The document commands.
    void addDelivery();
    void modifyDelivery();
    void viewDelivery();
    void deleteDelivery();
    void reopenDelivery();

    // The consumption commands.
    void consumptionFilter();
    void materialNeed();
    void closingConsole();
    // "Nr Decl. Vam.": the numbering dialog for the selected delivery's declaration.
    void numberDeclaration();
    void consumptionLines();
    void wasteDelivery();

    // "Rapoarte": the delivery report picker, reading this list's selected row at each report.
    void openReports();
    void generateSad();

protected:
    // Closes the report picker, which reads this list, with the list.
    void closeEvent(QCloseEvent* event) override;
    db::RecordSetOptions listOptions(const db::Dialect& dialect,
                                     const QList<db::RecordSetSortKey>& order) const override;
    bool requeriesOnActivation() const override { return m_lastMode != EditorMode::View; }

private:
    // The selected delivery, or "Selectati un document" and nullopt.
    std::optional<deliveries::SelectedDelivery> requireSelection();
    void openEditor(EditorMode mode, const db::DeliveryKey& key);
    // The selected delivery after the other windows closed, or nullopt when there is none or it
    // is closed (both said).
    std::optional<deliveries::SelectedDelivery> openDeliveryForConsumption();
    void closeOtherWindows();

    deliveries::DeliveryListFilter m_filter;
    EditorMode m_lastMode = EditorMode::Modify;
};

} // namespace tarvix
