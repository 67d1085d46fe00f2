#pragma once

#include "DischargeRegisterWindow.h"
#include "discharge/logic/DischargeDeadlinesRequest.h"

class QComboBox;

namespace tarvix {

// "DVOT - Termene": the register of the suspended import declarations (DVOT_TOATE), red where the
// term has passed, green where nothing remains; its quick filters, the registration number of a
// discharged declaration ("Setare Nr. BV") and the term extension ("Prelung. Termen").
class Frm_DVOT_Termene : public DischargeRegisterWindow {
    Q_OBJECT
public:
    using Request = DischargeDeadlinesRequest;

    explicit Frm_DVOT_Termene(QWidget* parent = nullptr);
    bool apply(const Request& request);

    // A quick filter (0-3) after its question was answered Yes.
    void applyQuickFilter(int item);
    // "Setare Nr. BV": the registration of the current declaration, once it is discharged.
    void setRegistration();
    // "Prelung. Termen": the term extension of the current declaration.
    void extendTerm();
    // "Cerere Lichidare", "Decont Arad", "Fisa Arad": the liquidation request, the justification
    // statement and the consumption sheet of the current row's declaration (the windows refuse
    // a blank number themselves).
    void requestLiquidation();
    void openJustificationStatement();
    void showConsumptionSheet();
    // "Rapoarte": the register's report picker, reading the current row when a report runs.
    void openReportPicker();

protected:
    db::ResultSet readRows(const db::Database& firm) const override;
    QList<ColumnSetup> columnSetup() const override;
    std::optional<ui::GridRowStyle> rowStyle(int row) const override;
    QString printTitle() const override { return QStringLiteral("Lista DVOT-uri  la data de :   "); }
    int printOrientation() const override { return 2; }
    int printFooterTabs() const override { return 13; }
    QList<int> columnsHiddenForPrint() const override { return {11, 12, 13, 16, 17, 6, 7, 8, 19, 20, 23, 24}; }

private:
    void askQuickFilter(int item);
    // The current row's declaration, or a blank one without a current row.
    db::DeclarationKey currentOrBlank() const;

    QComboBox* m_quick = nullptr;
    QList<QWidget*> m_reportCommands;
};

} // namespace tarvix
