#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace tarvix::ui {

// Frm_bara_progres: a caption-less window with a line of text (Bara_Titlu) and a percent bar
// (Bara_Progres) shown while a long step runs on the user-interface thread.
class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    // Sets the text and the position (0..100, fractions allowed) and repaints at once,
    // since the work that follows does not let the window paint itself.
    void setStep(const QString& text, double percent);

    QString text() const;
    int percent() const;

private:
    QLabel* m_title;
    QProgressBar* m_bar;
};

} // namespace tarvix::ui
