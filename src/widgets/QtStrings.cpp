#include "QtStrings.h"

#include <QCoreApplication>
#include <QTranslator>

namespace tarvix::ui {

bool installQtStrings()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    // One translator for the application's life, parented to it; a second call finds it.
    if (app->findChild<QTranslator*>(QStringLiteral("TarvixQtStrings")))
        return true;
    auto* translator = new QTranslator(app);
    translator->setObjectName(QStringLiteral("TarvixQtStrings"));
    if (!translator->load(QStringLiteral(":/translations/qt_ro.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace tarvix::ui
