#include "MenuCommandRunner.h"

#include "widgets/Guarded.h"
#include "widgets/WindowRegistry.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace tarvix {

using ui::WindowRegistry;

bool MenuCommandRunner::isAvailable(const MenuCommand& command)
{
    if (command.action)
        return command.requiredWindow.isEmpty() || WindowRegistry::instance().hasFactory(command.requiredWindow);
    if (command.target.isEmpty() || !WindowRegistry::instance().hasFactory(command.target))
        return false;
    return !command.requestKnown || command.requestKnown();
}

void MenuCommandRunner::run(const MenuCommand& command, Frm_Meniu_Principal& mainWindow)
{
    // A command's error stops here, before it unwinds through the menu that ran it.
    ui::asCommand([&] { runSteps(command, mainWindow); });
}

void MenuCommandRunner::runSteps(const MenuCommand& command, Frm_Meniu_Principal& mainWindow)
{
    if (!isAvailable(command))
        return;
    auto& registry = WindowRegistry::instance();

    if (command.closesOthers)
        ui::CloseOtherForms(QStringLiteral("Frm_Meniu_Principal"), QStringLiteral("d"));

    if (command.action) {
        command.action(mainWindow);
        return;
    }

    if (command.reloadsTarget)
        registry.unload(command.target);
    // The request is built at the click, after the other windows closed.
    QPointer<QWidget> target = command.loadWithRequest ? command.loadWithRequest() : registry.load(command.target);
    if (!target)
        return;

    if (!command.modal) {
        registry.show(command.target);
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(target.data())) {
        dialog->exec();
        return;
    }
    target->setWindowModality(Qt::ApplicationModal);
    target->show();
    target->raise();
    target->activateWindow();
}

} // namespace tarvix
