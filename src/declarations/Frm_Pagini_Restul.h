#pragma once

#include "database/Database.h"
#include "database/RecordSet.h"
#include "firmui/FirmWindow.h"
#include "widgets/RecordFormBinding.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLineEdit;

namespace tarvix {

// "DVV - Pagini Complementare": the complementary pages (form D.V.1 BIS) of the customs value
// declaration, one row of Articole_3 a page in the order the fill added them, three articles
// side by side. Each array's element k - 1 ("Val_Factura_valuta_0" …) shows the column of the
// article in place k. Leaving an amount or a rate box recomputes its article's lei values and
// statistical value (recomputeValueLine); PageUp / PageDown move a page (Ctrl: to the first or
// last), storing the page left; a value the file refuses is shown and the page stays.
class Frm_Pagini_Restul : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    explicit Frm_Pagini_Restul(QWidget* parent = nullptr);
    ~Frm_Pagini_Restul() override;

    // "Update": stores the page on screen; false, with the reason shown, when the file refuses
    // a value.
    bool save();
    // RecomputeValueLine for the article in place 0, 1 or 2, on screen.
    void recomputeValueLine(int place);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open();
    QLineEdit* box(const char* array, int place) const;
    // Stores the page and shows page `row`; beeps and shows `fallback` when `row` lies outside.
    void goTo(int row);
    void backToFirstPage();
    void print();

    std::optional<db::Database> m_file;
    std::unique_ptr<db::RecordSet> m_sheets;
    ui::RecordFormBinding m_binding;
};

} // namespace tarvix
