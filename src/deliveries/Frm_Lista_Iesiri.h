#pragma once

#include "deliveries/logic/DeliveryListRequest.h"
#include "deliveries/logic/SelectedDelivery.h"

#include "database/RecordSet.h"
#include "session/EditorMode.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tarvix::ui {
class CommandButton;
class DataGrid;
class RecordSetModel;
} // namespace tarvix::ui

namespace tarvix {

// "Lista Iesirilor - Livrarilor": the deliveries of the selection's year and goods kind, the hub
// of all work on deliveries. The number and date stay frozen at the left; closed deliveries
// are written in blue. A heading click sorts by its column, then by the delivery order; the
// two buttons above the list go back to the delivery or the declaration order. The search
// row finds or filters by one column. The list reads its rows again, keeping the current
// delivery, when it is activated after an editor it opened to change data, and after a delete
// or a reopening. Other windows take the selected delivery by its key and named fields
// (selectedDelivery()), never by the list's column positions.
class Frm_Lista_Iesiri : public QWidget {
    Q_OBJECT
public:
    using Request = DeliveryListRequest;

    explicit Frm_Lista_Iesiri(QWidget* parent = nullptr);
    ~Frm_Lista_Iesiri() override;

    // Reads the deliveries of the request's selection. False when they could not be read: the
    // database's error is shown (an empty list would hide it) and the window closes.
    bool apply(const Request& request);

    std::optional<deliveries::SelectedDelivery> selectedDelivery() const;
    const QList<db::RecordSetSortKey>& order() const { return m_order; }
    // The mode of the last editor the list opened; View keeps the list from reading its rows
    // again on activation.
    EditorMode lastEditorMode() const { return m_lastMode; }

    // Reads the rows again with the same selection and order and returns to the delivery that
    // was current. False when the rows could not be read (the error is shown; the rows shown
    // stay as they were).
    bool requery();
    // Sorts by the column at that position (a heading click); a failure shows "Eroare sortare"
    // and goes back to the delivery order.
    void sortByColumn(int column);
    void sortByDelivery();
    void sortByDeclaration();
    // "Cautare" and "Filtrare" with the chosen column and the typed value.
    void search();
    void filter();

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
    void consumptionLines();
    void wasteDelivery();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void fitToScreen();
    void setUpColumns();
    // Opens the rows in `order`; false (the error shown, the rows as they were) on failure.
    bool openRows(const QList<db::RecordSetSortKey>& order, bool reportFailure);
    bool requeryQuietly();
    bool readAgain(bool reportFailure);
    void showSelection();
    std::optional<db::RecordSetCondition> searchCondition();
    // The selected delivery, or "Selectati un document" and nullopt.
    std::optional<deliveries::SelectedDelivery> requireSelection();
    void openEditor(EditorMode mode, const db::DeliveryKey& key);
    // The selected delivery after the other windows closed, or nullopt when there is none or it
    // is closed (both said).
    std::optional<deliveries::SelectedDelivery> openDeliveryForConsumption();
    void closeOtherWindows();
    void release();

    ui::DataGrid* m_grid = nullptr;
    ui::RecordSetModel* m_model = nullptr;
    std::unique_ptr<db::RecordSet> m_rows;
    QLabel* m_status = nullptr;
    QComboBox* m_field = nullptr;
    QLineEdit* m_value = nullptr;
    QList<QWidget*> m_searchRow;
    QList<QWidget*> m_commandColumn;
    deliveries::DeliveryListFilter m_filter;
    QList<db::RecordSetSortKey> m_order;
    EditorMode m_lastMode = EditorMode::Modify;
    bool m_orderRestored = false;
    bool m_activationFailed = false;
};

} // namespace tarvix
