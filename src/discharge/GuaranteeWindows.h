#pragma once

#include "firmui/FirmWindow.h"

#include <QWidget>

namespace tarvix {

class GuaranteeLetterPicker;

// "Selectie Scrisori de Garantie": one valid letter of the firm (SG_Return_Valabile), whose
// "Afiseaza Situatie" opens the coverage view for that letter alone ("SELECTIE").
class Frm_SG_Selectie : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    explicit Frm_SG_Selectie(QWidget* parent = nullptr);
    GuaranteeLetterPicker* picker() const { return m_letter; }
    void showCoverage();

private:
    GuaranteeLetterPicker* m_letter = nullptr;
};

// "Inlocuire Scrisori de Garantie" (modal): the old letter (every letter of the firm and its
// brokers) replaced by a new one (the valid letters) wherever the firm's records name it, in one
// transaction; the count of the records changed is shown, a failure too ("Eroare: …"), and the
// dialog stays open for the next replacement.
class Frm_SG_Inlocuire : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    explicit Frm_SG_Inlocuire(QWidget* parent = nullptr);
    GuaranteeLetterPicker* oldLetter() const { return m_old; }
    GuaranteeLetterPicker* newLetter() const { return m_new; }
    void replace();

private:
    GuaranteeLetterPicker* m_old = nullptr;
    GuaranteeLetterPicker* m_new = nullptr;
};

} // namespace tarvix
