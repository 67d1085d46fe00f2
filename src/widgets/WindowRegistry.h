#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace tarvix::ui {

// The program's open windows, one instance per window name (the widget's objectName), in the
// order in which they were loaded. Loading a window that is already loaded returns it as it
// is and runs none of its loading steps. Closing runs each window's own close work (its
// closeEvent), which may refuse.
class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;

    static WindowRegistry& instance();

    void registerFactory(const QString& name, Factory factory);
    // Forgets the factory of that name (a loaded window of that name stays loaded).
    void removeFactory(const QString& name);
    bool hasFactory(const QString& name) const;
    // The names of every window a factory knows, spelled as registered, sorted.
    QStringList registeredNames() const;

    // The loaded window of that name, creating it (not shown) through its factory when missing;
    // nullptr when no factory knows the name.
    QWidget* load(const QString& name);
    template <class W>
    W* load(const QString& name) { return qobject_cast<W*>(load(name)); }
    // Loads and shows.
    QWidget* show(const QString& name);

    // Adopts a window made elsewhere (its objectName is its name). It is deleted when closed.
    void adopt(QWidget* window);

    QWidget* find(const QString& name) const;
    bool isLoaded(const QString& name) const { return find(name) != nullptr; }
    QStringList loadedNames() const;

    // Closes one window; false when its close work refused.
    bool unload(const QString& name);
    // Closes every window whose name (compared without case) is not among the kept ones.
    void closeOtherForms(const QString& keep1, const QString& keep2);
    void closeOtherFormsKeepThree(const QString& keep1, const QString& keep2, const QString& keep3);
    // Closes every window, newest first, running their close work (program exit).
    void closeAll();

private:
    void closeExcept(const QStringList& keep);
    QList<QWidget*> openWindows() const;

    QHash<QString, Factory> m_factories; // by upper-case name
    QHash<QString, QString> m_spelling;  // upper-case name -> name as registered
    QList<QPointer<QWidget>> m_windows;
};

// The module-style helpers of the windows.
inline void CloseOtherForms(const QString& keep1, const QString& keep2)
{
    WindowRegistry::instance().closeOtherForms(keep1, keep2);
}
inline void CloseOtherFormsKeepThree(const QString& keep1, const QString& keep2, const QString& keep3)
{
    WindowRegistry::instance().closeOtherFormsKeepThree(keep1, keep2, keep3);
}

} // namespace tarvix::ui
