#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace tarvix::test {

// Answers the print dialogs that show while it lives, through the dialog's own controls: the
// n-th dialog is answered with the n-th answer, a file path ("Print to File (PDF)" picked in
// the printer list, the path typed into its file box, then the print button), or an empty
// answer, which cancels; a dialog beyond the answers is cancelled too. It records the file
// name each dialog proposed before it was answered. A file answered must not exist yet: the
// dialog would ask whether to overwrite it, and nothing answers that question.
class PrintDialogScript : public QObject {
public:
    explicit PrintDialogScript(QStringList answers);

    int dialogs() const { return m_proposed.size(); }
    const QStringList& proposedFiles() const { return m_proposed; }

private:
    void answerShownDialog();

    QStringList m_answers;
    QStringList m_proposed;
    QTimer m_watch;
};

} // namespace tarvix::test
