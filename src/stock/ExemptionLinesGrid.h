#pragma once

#include "firmui/FirmWindow.h"
#include "session/EditorMode.h"
#include "widgets/DocumentLines.h"

#include <QDate>
#include <functional>

namespace tarvix {

// The lines grid of the exemption invoice editor (ui::DocumentLines): position, tariff code,
// description, quantity, unit and currency value, in position order. A typed tariff code of 8
// characters is completed with "000" and every code is checked against the tariff at the
// invoice's date (the pick list when not found); the code typed stays when the pick list gives
// none. A line is deleted after "Stergeti inregistrarea ?".
class ExemptionLinesGrid : public ui::DocumentLines, private FirmWindow {
    Q_OBJECT
public:
    struct Context {
        std::function<EditorMode()> mode;
        std::function<QDate()> invoiceDate;
        std::function<bool()> saveHeader;
        std::function<void(const QString&)> message;
    };

    ExemptionLinesGrid(QWidget* window, Context context);

    void setUp() override;
    // The footer of "Valoare Valuta": the invoice's total.
    void showTotal();

protected:
    bool checkCode(ui::GridCellChange& change) override;

private:
    std::function<EditorMode()> m_mode;
    std::function<QDate()> m_invoiceDate;
};

} // namespace tarvix
