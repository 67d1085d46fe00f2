#pragma once

#include "discharge/logic/GuaranteeCoverage.h"
#include "discharge/logic/GuaranteeDischargeRequest.h"

#include "widgets/GridEvents.h"

#include "firmui/FirmWindow.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace tarvix::ui {
class DataGrid;
}

namespace tarvix {

// "Scrisori de Garantie  //   DVOT - uri": the letters at the top, the declarations that hold
// guarantee below, the totals and what is still free (green, or red when the letters do not
// cover the guarantee held); "Tipareste" prints "DVOT-SG" from the same rows and totals.
class Frm_DVOT_Firma : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = GuaranteeDischargeRequest;

    explicit Frm_DVOT_Firma(QWidget* parent = nullptr);
    bool apply(const Request& request);

    const discharge::GuaranteeRows& declarations() const { return m_declarations; }
    const discharge::GuaranteeRows& letters() const { return m_letters; }
    void print();

private:
    std::optional<ui::GridRowStyle> rowStyle(int row) const;

    Request m_request;
    discharge::GuaranteeRows m_declarations;
    discharge::GuaranteeRows m_letters;
    ui::DataGrid* m_letterGrid = nullptr;
    ui::DataGrid* m_dvotGrid = nullptr;
    QLineEdit* m_lettersTotal = nullptr;
    QLineEdit* m_heldTotal = nullptr;
    QLineEdit* m_available = nullptr;
    QLineEdit* m_count = nullptr;
    QLineEdit* m_heldBottom = nullptr;
    QLabel* m_availableLabel = nullptr;
    QLabel* m_expiredLegend = nullptr;
    QLabel* m_withoutLetterLegend = nullptr;
    QLabel* m_notSuspensiveLegend = nullptr;
};

} // namespace tarvix
