#include "PrintDialogScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>

namespace tarvix::test {

PrintDialogScript::PrintDialogScript(QStringList answers) : m_answers(std::move(answers))
{
    m_watch.setInterval(0);
    connect(&m_watch, &QTimer::timeout, this, &PrintDialogScript::answerShownDialog);
    m_watch.start();
}

void PrintDialogScript::answerShownDialog()
{
    QPointer<QPrintDialog> dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible())
        return;
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    m_proposed << (file ? file->text() : QString());
    const QString answer = m_proposed.size() <= m_answers.size() ? m_answers.at(m_proposed.size() - 1) : QString();
    if (answer.isEmpty() || !printers || !file) {
        dialog->reject();
        return;
    }
    // The file printer is the list's last entry, after the installed printers.
    printers->setCurrentIndex(printers->count() - 1);
    file->clear();
    QTest::keyClicks(file, answer);
    QPushButton* print = dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly)->button(QDialogButtonBox::Ok);
    QTest::mouseClick(print, Qt::LeftButton);
    if (dialog && dialog->isVisible())
        dialog->reject(); // refused by the dialog (a folder, a file it may not write): no print
}

} // namespace tarvix::test
