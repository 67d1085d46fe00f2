#pragma once

#include "entries/logic/DocumentRecalculationRequest.h"

#include <QDialog>
#include "firmui/FirmWindow.h"

class QLabel;
class QLineEdit;

namespace tarvix {

namespace ui {
class CommandButton;
class LookupCombo;
} // namespace ui

// "Calculeaza Valori si Taxe": recalculates one entry after the user has entered transport
// costs to add, with their currency and exchange rate. An import entry (origin "IM") gets its
// lines' values anew and keeps its tax rows; it holds the list (modal) and shows no document
// labels. Any other entry runs the whole chain of one document, values and tax rows; the window
// stays beside the list and names the document. The window works on the entry the list handed
// over. After a calculation it closes; a refusal is shown, nothing is changed, and it stays open
// with the values typed.
class Frm_CalculeazaValuta : public QDialog, private FirmWindow {
    Q_OBJECT
public:
    using Request = entries::DocumentRecalculationRequest;

    explicit Frm_CalculeazaValuta(QWidget* parent = nullptr);

    bool apply(const Request& request);

    // "Calculeaza": true when the entry was recalculated (the window then closes).
    bool calculate();

    const entries::SelectedEntry& entry() const { return m_entry; }

protected:
    bool event(QEvent* event) override;

private:
    // The currency list, read again at every activation.
    void fillCurrencies();

    entries::SelectedEntry m_entry;
    QList<QLabel*> m_documentLabels; // Label2 to Label6
    QLabel* m_rateCaption = nullptr;
    QLineEdit* m_rate = nullptr;
    QLineEdit* m_addedAmount = nullptr;
    QLineEdit* m_addedRate = nullptr;
    ui::LookupCombo* m_addedCurrency = nullptr;
    ui::CommandButton* m_calculate = nullptr;
};

} // namespace tarvix
