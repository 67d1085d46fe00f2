#pragma once

#include "entries/logic/BatchRecalculation.h"

#include <QWidget>
#include "firmui/FirmWindow.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tarvix {

// "Calculeaza valuta toate": recalculates the values and duties of every declaration group of
// the firm ("Calculeaza"), or sets the tax rates of every entry line anew from the tariff
// ("Setare taxe Magazie Continut"). Both buttons are disabled while either runs; the progress
// shows above them, and the groups that failed, whose headers disagree or that are validated are
// listed at the end instead of stopping the run.
class Frm_Calculeaza_Valuta_Toate : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    explicit Frm_Calculeaza_Valuta_Toate(QWidget* parent = nullptr);

    // "Calculeaza"; false when the groups could not be read (the error shown).
    bool recalculate();
    // "Setare taxe Magazie Continut"; false when the reset failed (the error shown, every line
    // as it was).
    bool resetTaxRates();

private:
    bool readGroups();
    void setRunning(bool running);

    QLabel* m_summary = nullptr;
    QLabel* m_progress = nullptr;
    QPlainTextEdit* m_report = nullptr;
    QPushButton* m_calculate = nullptr;
    QPushButton* m_reset = nullptr;
    std::optional<QList<entries::DeclarationGroupRow>> m_groups;
};

} // namespace tarvix
