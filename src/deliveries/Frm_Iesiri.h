#pragma once

#include "deliveries/logic/DeliveryEditorRequest.h"
#include "deliveries/logic/DeliveryRecords.h"

#include "widgets/DocumentEditor.h"
#include "firmui/FirmWindow.h"

namespace tarvix {

class DeliveryHeaderPanel;
class DeliveryLinesGrid;

// The delivery editor "Iesiri // Consumuri" (ui::DocumentEditor): the header of one delivery
// above the grid of its lines, opened to view, modify, add or modify a closed delivery
// (DeliveryEditorRequest). A delivery that cannot be read is reported and the editor does not
// open. View mode and a closed delivery lock the key, currency, operation and transfer fields;
// a closed delivery also hides the header's check boxes and accepts no new or deleted lines. A
// delivery from which goods were consumed keeps its key, and a new key may not be another
// delivery's. Closing writes the header only when something changed; a header that cannot be
// stored is reported and the user may stay.
class Frm_Iesiri : public ui::DocumentEditor<db::DeliveryKey>, private FirmWindow {
    Q_OBJECT
public:
    using Request = deliveries::DeliveryEditorRequest;

    explicit Frm_Iesiri(QWidget* parent = nullptr);
    ~Frm_Iesiri() override;

    bool apply(const Request& request);

    EditorMode mode() const { return m_mode; }
    DeliveryHeaderPanel* headerPanel() const { return m_header; }
    DeliveryLinesGrid* linesGrid() const { return m_lines; }

    void refreshFooters() override;

protected:
    void closeEvent(QCloseEvent* event) override;

    bool viewOnly() const override { return m_mode == EditorMode::View; }
    ui::DocumentLines* linesPart() const override;
    Records readRecords(const db::DeliveryKey& key) const override;
    QString writeHeader(db::RecordSet& header, bool& changed) override;
    QString keyRefusal(const std::optional<db::DeliveryKey>& stored, const db::DeliveryKey& typed) override;
    db::DeliveryKey keyShown() const override;
    void showHeader(bool lists) override;
    void afterRefresh(bool reread) override;
    bool consumedFrom(const db::DeliveryKey& key) const override;
    QString missingText(const db::DeliveryKey& key) const override;
    void startNew(db::RecordSet& header) override;

private:
    void exportLines();
    void print();

    EditorMode m_mode = EditorMode::View;
    DeliveryHeaderPanel* m_header = nullptr;
    DeliveryLinesGrid* m_lines = nullptr;
    bool m_closed = false;
};

} // namespace tarvix
