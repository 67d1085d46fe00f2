#pragma once

#include "deliveries/logic/DeliveryEditorRequest.h"
#include "deliveries/logic/DeliveryRecords.h"

#include <QWidget>

class QLabel;

namespace tarvix {

class DeliveryHeaderPanel;
class DeliveryLinesGrid;

// The delivery editor "Iesiri // Consumuri": the header of one delivery above the grid of its
// lines, opened to view, modify, add or modify a closed delivery (DeliveryEditorRequest). A
// delivery that cannot be read is reported and the editor does not open. View mode and a closed
// delivery lock the key, currency, operation and transfer fields; a closed delivery also hides
// the header's check boxes and accepts no new or deleted lines. Closing writes the header only
// when something changed; a header that cannot be stored is reported and the user may stay.
class Frm_Iesiri : public QWidget {
    Q_OBJECT
public:
    using Request = deliveries::DeliveryEditorRequest;

    explicit Frm_Iesiri(QWidget* parent = nullptr);
    ~Frm_Iesiri() override;

    bool apply(const Request& request);

    EditorMode mode() const { return m_mode; }
    db::RecordSet* header() const { return m_records.header.get(); }
    db::RecordSet* lines() const { return m_records.lines.get(); }
    DeliveryHeaderPanel* headerPanel() const { return m_header; }
    DeliveryLinesGrid* linesGrid() const { return m_lines; }

    // "Retine Modificari": writes the header (a new delivery's first). False when refused or
    // failed (reported).
    bool saveHeader();
    // "Refresh": after the question, reads the delivery again under the key the header shows;
    // on every answer the lists are read again and the header shows its row.
    void refresh();
    void refreshFooters();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool openRecords(const db::DeliveryKey& key);
    bool refusedInViewMode() const;
    db::DeliveryKey keyShown() const;
    void showHeader();
    void exportLines();
    void print();
    void release();

    EditorMode m_mode = EditorMode::View;
    bool m_consumed = false;
    deliveries::DeliveryRecords m_records;
    DeliveryHeaderPanel* m_header = nullptr;
    DeliveryLinesGrid* m_lines = nullptr;
    QLabel* m_message = nullptr;
    bool m_closed = false;
    // The header holds values typed since it was last stored.
    bool m_unsaved = false;
};

} // namespace tarvix
