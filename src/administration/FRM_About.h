#pragma once

#include <QColor>
#include <QDate>
#include <QDialog>

namespace tarvix {

// The About box: program name and version, operating system, the vendor contact line and a
// legal notice, on a dark red background with a raised border; no title bar. Shown modal.
class FRM_About : public QDialog {
    Q_OBJECT
public:
    explicit FRM_About(QWidget* parent = nullptr);

    // The program's version, the build's project version (its third number is the revision).
    static int versionMajor();
    static int versionMinor();
    static int versionRevision();
    // Major, ".", minor and revision with nothing between the last two: 3, 0, 0 give "3.00".
    static QString versionText(int major, int minor, int revision);
    static QColor background() { return QColor(80, 0, 10); }

    // The clock the vendor line takes its year from (tests set it).
    static inline QDate (*today)() = &QDate::currentDate;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tarvix
