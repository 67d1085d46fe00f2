#pragma once

#include <QWidget>

class QListWidget;

namespace tarvix {

// "Cereri ATMP salvate": the saved temporary admission requests (the .txt files of
// System/ADTMP/Cerere_ATMP, the remembered boxes' default.txt among them), the first chosen.
// "Deschide" (a double click, Enter) fills the empty boxes of the open request window from the
// chosen file and closes the list; "Renunta" closes it.
class FRM_Lista_Cerere_ATMP : public QWidget {
    Q_OBJECT
public:
    explicit FRM_Lista_Cerere_ATMP(QWidget* parent = nullptr);

    void openChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* m_files = nullptr;
};

} // namespace tarvix
