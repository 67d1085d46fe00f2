#pragma once

#include "invoices/logic/InvoiceLines.h"
#include "widgets/DocumentLines.h"

#include <QDate>
#include <functional>
#include "firmui/FirmWindow.h"

namespace tarvix::invoices {

// GridFactCon, the lines grid of an export invoice (ui::DocumentLines): the article, preference,
// country and tariff code checked through the grid-cell lookup (the pick list when not found;
// an 8-character tariff code completed with "000" first), the arithmetic of a line
// (followInvoiceLineEdit) on the line read once and written back once, the checks before a line
// is written (the required columns each with its message, then a zero quantity) and the mode of
// a line typed by hand.
class InvoiceLinesGrid : public ui::DocumentLines, private FirmWindow {
    Q_OBJECT
public:
    struct Context {
        std::function<bool()> viewOnly;
        std::function<db::ExportInvoiceKey()> invoice;
        std::function<QString()> handMode;
        std::function<void(const QString&)> message;
    };

    InvoiceLinesGrid(QWidget* window, Context context);
    ~InvoiceLinesGrid() override;

    void setUp() override;
    void refreshFooters(const InvoiceLineTotals& totals);

protected:
    bool checkCode(ui::GridCellChange& change) override;
    void afterCellUpdate(int row, int column) override;
    bool beforeRowUpdate(int row) override;

private:
    Context m_invoiceContext;
};

} // namespace tarvix::invoices
