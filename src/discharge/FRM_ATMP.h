#pragma once

#include "discharge/logic/AdmissionPage.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPagedPaintDevice;
class QPlainTextEdit;

namespace tarvix {

// "Autorizatia de Admitere Temporara": the authorisation form filled box by box (ATMP_0 to
// ATMP_23) and printed straight on the printer as one A4 page drawn in twips, with the customs
// office's heading (the file FRM_Cerere_ATMP keeps) and, when ticked, its logo. No part of the
// program opens it by itself: FRM_Cerere_ATMP's "Autorizatie (formular)" does.
class FRM_ATMP : public QWidget {
    Q_OBJECT
public:
    explicit FRM_ATMP(QWidget* parent = nullptr);

    // What the page is made of now.
    discharge::AuthorisationPage page() const;
    // "Tipareste": the printer dialog, then the page; false when cancelled or failed (said).
    bool print();
    // The page on a device; a device that cannot begin or end the document is told to the user
    // ("Tiparirea nu a reusit …") and false returned.
    bool printTo(QPagedPaintDevice& device);
    // "Retine Date Antet".
    bool keepHeader();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leaveBox(int k);

    QList<QLineEdit*> m_boxes;
    QPlainTextEdit* m_heading = nullptr;
    QLabel* m_logo = nullptr;
    QCheckBox* m_withLogo = nullptr;
    QLineEdit* m_signatory = nullptr;
};

} // namespace tarvix
