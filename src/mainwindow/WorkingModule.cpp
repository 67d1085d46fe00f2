#include "WorkingModule.h"

#include "core/ProgramVersion.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace tarvix {

QStringList WorkingModule::names()
{
    return {importModule(), exportModule(), dischargeModule()};
}

bool WorkingModule::isModule(const QString& name)
{
    return names().contains(name, Qt::CaseSensitive);
}

QStringList WorkingModule::groupsOf(const QString& module)
{
    if (module == importModule())
        return {QStringLiteral("IMP_Facturi_Import"), QStringLiteral("IMP_Tabele_Referinta"),
                QStringLiteral("IMP_Tarif_Vamal"), QStringLiteral("IMP_ActualizariImport")};
    if (module == exportModule())
        return {QStringLiteral("EXP_Livrari_Iesiri"), QStringLiteral("EXP_Facturi_Export"),
                QStringLiteral("EXP_Produse_Finite")};
    if (module == dischargeModule())
        return {QStringLiteral("DEB_DVOT"), QStringLiteral("DEB_Exp"), QStringLiteral("DEB_Rapoarte"),
                QStringLiteral("DEB_SG")};
    return {};
}

QStringList WorkingModule::moduleGroups()
{
    QStringList all;
    for (const QString& module : names())
        all << groupsOf(module);
    return all;
}

QStringList WorkingModule::moduleItems()
{
    return {QStringLiteral("Meniu_Import"), QStringLiteral("Meniu_Export"), QStringLiteral("Meniu_Deblocari")};
}

QString WorkingModule::checkedItem(const QString& module)
{
    const int index = names().indexOf(module);
    return index < 0 ? QString() : moduleItems().at(index);
}

QString WorkingModule::programCaption()
{
    return QStringLiteral("Tarvix   versiunea  ") + ProgramVersion::text();
}

QString WorkingModule::caption(const QString& module)
{
    return programCaption() + QStringLiteral("    Modulul :  ") + module;
}

bool ApplyWorkingModule(QWidget* mainWindow, const QString& name)
{
    if (!mainWindow || !WorkingModule::isModule(name))
        return false;

    const QString checked = WorkingModule::checkedItem(name);
    for (const QString& item : WorkingModule::moduleItems())
        if (QAction* action = mainWindow->findChild<QAction*>(item))
            action->setChecked(item == checked);

    const QStringList shown = WorkingModule::groupsOf(name);
    for (const QString& group : WorkingModule::moduleGroups())
        if (QMenu* menu = mainWindow->findChild<QMenu*>(group))
            menu->menuAction()->setVisible(shown.contains(group));

    mainWindow->setWindowTitle(WorkingModule::caption(name));
    return true;
}

} // namespace tarvix
