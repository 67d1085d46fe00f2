#pragma once

#include "entries/logic/GrossMassRequest.h"

#include "database/RecordSet.h"

#include <QWidget>
#include <memory>
#include "firmui/FirmWindow.h"

namespace tarvix::ui {
class DataGrid;
class RecordSetModel;
} // namespace tarvix::ui

namespace tarvix {

// "Greutate bruta": the lines of one import declaration group with their gross mass, opened by
// the button "Greutate bruta" of the import declaration window. The column "Brut [Kg]" is the
// one that can be typed, in a validated entry too (entries::grossMassAccepted): a negative mass
// is refused and the row stays in edit; an emptied one is stored empty. Each row is written when
// the cursor leaves it, and at "Inchide". Opened for another group, it shows that one's lines.
class Frm_Greutate_Bruta : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = GrossMassRequest;

    explicit Frm_Greutate_Bruta(QWidget* parent = nullptr);
    ~Frm_Greutate_Bruta() override;

    // False when the lines cannot be read (shown).
    bool apply(const Request& request);
    db::RecordSet* rows() const { return m_rows.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void layOutGrid();

    std::unique_ptr<db::RecordSet> m_rows;
    ui::DataGrid* m_grid = nullptr;
    ui::RecordSetModel* m_model = nullptr;
};

} // namespace tarvix
