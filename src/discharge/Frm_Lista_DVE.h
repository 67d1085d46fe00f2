#pragma once

#include "DischargeRegisterWindow.h"
#include "discharge/logic/ClosingDeclarations.h"
#include "discharge/logic/DischargeDeadlinesRequest.h"

class QLineEdit;

namespace tarvix {

// "DVE - uri": the register of the closing declarations (DVE_TOATE), the financial information
// of one ("Info financiar", Frm_Info) and its registration number ("Setare Nr. BV").
class Frm_Lista_DVE : public DischargeRegisterWindow {
    Q_OBJECT
public:
    using Request = ClosingRegisterRequest;

    explicit Frm_Lista_DVE(QWidget* parent = nullptr);
    bool apply(const Request& request);

    // Fills the five hidden boxes for the current row and, when `show`, shows them in Frm_Info.
    // The released amounts are rounded to 2 decimals, ties to the even digit. Gives the guarantee
    // the DVE releases; nullopt without a row or when it could not be read (the boxes as they were).
    std::optional<Decimal> showFinancialInfo(bool show);
    // "Cerere Vama": the request of the current DVE with the guarantee it releases.
    void requestCustoms();
    // "Rapoarte": the register's report picker, reading the current row when a report runs.
    void openReportPicker();
    // The six lines Frm_Info shows.
    QString financialText() const;
    void setRegistration();

protected:
    db::ResultSet readRows(const db::Database& firm) const override;
    QList<ColumnSetup> columnSetup() const override;
    QString printTitle() const override { return QStringLiteral("Lista DVE-uri  la data de :   "); }
    int printOrientation() const override { return 1; }
    int printFooterTabs() const override { return 7; }

private:
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_waste = nullptr;
    QLineEdit* m_guarantee = nullptr;
    QLineEdit* m_paid = nullptr;
    QLineEdit* m_recorded = nullptr;
};

} // namespace tarvix
