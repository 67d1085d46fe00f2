#pragma once

#include <QColor>
#include <QDate>
#include <QDialog>
#include "firmui/FirmWindow.h"

namespace tarvix {

// The About box: program name and version, operating system, the vendor contact line and a
// legal notice, on a dark red background with a raised border; no title bar. Shown modal.
class FRM_About : public QDialog, private FirmWindow {
    Q_OBJECT
public:
    explicit FRM_About(QWidget* parent = nullptr);

    static QColor background() { return QColor(80, 0, 10); }

    // The clock the vendor line takes its year from (tests set it).
    static inline QDate (*today)() = &QDate::currentDate;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tarvix
