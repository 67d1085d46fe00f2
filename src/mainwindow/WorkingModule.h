#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace tarvix {

// The three working modules and what each one shows in the main window: its menu groups,
// its checked item of the group "Meniu" and its caption text.
class WorkingModule {
public:
    static QString importModule() { return QStringLiteral("IMPORT"); }
    static QString exportModule() { return QStringLiteral("EXPORT-GESTIUNE"); }
    static QString dischargeModule() { return QStringLiteral("DEBLOCARI"); }
    static QStringList names();

    // True only for a module name written exactly (case included).
    static bool isModule(const QString& name);

    // Every group that some module shows and the others hide.
    static QStringList moduleGroups();
    // The groups the module shows (empty for an unknown name).
    static QStringList groupsOf(const QString& module);

    // The items "Meniu_Import", "Meniu_Export", "Meniu_Deblocari", and the one to check.
    static QStringList moduleItems();
    static QString checkedItem(const QString& module);

    // "Tarvix   versiunea  3.00", and with "    Modulul :  " and the module appended.
    static QString programCaption();
    static QString caption(const QString& module);
};

// Applies a module to the main window (its menus found by object name): shows the module's
// groups and hides the other modules' groups, checks the module's item, sets the caption.
// A name that is not exactly a module name changes nothing; returns whether it applied.
bool ApplyWorkingModule(QWidget* mainWindow, const QString& name);

} // namespace tarvix
