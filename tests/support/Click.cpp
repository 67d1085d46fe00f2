#include "Click.h"

#include <QAbstractButton>
#include <QTest>

namespace tarvix::test {

void click(const QWidget* window, const QString& name)
{
    auto* button = window->findChild<QAbstractButton*>(name);
    QVERIFY2(button, qPrintable(QStringLiteral("no button %1").arg(name)));
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace tarvix::test
