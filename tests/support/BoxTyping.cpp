#include "BoxTyping.h"

#include "widgets/LookupCombo.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

namespace tarvix::test {

void typeIntoBox(QLineEdit* box, const QString& text)
{
    if (!box)
        return;
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
    QCoreApplication::processEvents();
}

bool chooseInBox(ui::LookupCombo* box, const QString& code)
{
    if (!box)
        return false;
    typeIntoBox(box->lineEdit(), code);
    // Typing opens the list at the first entry that begins with the text; the list goes (as
    // Escape makes it go) and Enter checks the text.
    if (QWidget* list = QApplication::activePopupWidget())
        list->hide();
    box->hidePopup();
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    return box->text().compare(code, Qt::CaseInsensitive) == 0 && (!box->limitToList() || box->valueRow() >= 0);
}

QString typedNumber(const QString& point)
{
    return QString(point).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

} // namespace tarvix::test
