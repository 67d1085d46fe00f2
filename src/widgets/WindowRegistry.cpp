#include "WindowRegistry.h"

#include <QDialog>

#include <QScreen>

namespace tarvix::ui {

WindowRegistry& WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::registerFactory(const QString& name, Factory factory)
{
    forgetAppliers(name);
    m_factories.insert(name.toUpper(), std::move(factory));
    m_spelling.insert(name.toUpper(), name);
}

void WindowRegistry::removeFactory(const QString& name)
{
    forgetAppliers(name);
    m_factories.remove(name.toUpper());
    m_spelling.remove(name.toUpper());
}

void WindowRegistry::forgetAppliers(const QString& name)
{
    const QString upper = name.toUpper();
    std::erase_if(m_appliers, [&upper](const auto& entry) { return entry.second.window == upper; });
}

bool WindowRegistry::hasFactory(const QString& name) const
{
    return m_factories.contains(name.toUpper());
}

QStringList WindowRegistry::registeredNames() const
{
    QStringList names = m_spelling.values();
    names.sort(Qt::CaseInsensitive);
    return names;
}

QList<QWidget*> WindowRegistry::openWindows() const
{
    QList<QWidget*> result;
    for (const QPointer<QWidget>& w : m_windows)
        if (w)
            result << w.data();
    return result;
}

QWidget* WindowRegistry::find(const QString& name) const
{
    for (QWidget* w : openWindows())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

QStringList WindowRegistry::loadedNames() const
{
    QStringList names;
    for (QWidget* w : openWindows())
        names << w->objectName();
    return names;
}

void WindowRegistry::adopt(QWidget* window)
{
    m_windows.removeAll(QPointer<QWidget>());
    if (!window || m_windows.contains(window))
        return;
    window->setAttribute(Qt::WA_DeleteOnClose, true);
    m_windows.append(window);
    for (const auto& [type, wire] : m_wiring)
        wire(window);
}

QWidget* WindowRegistry::loadWith(const QString& name, std::type_index type, const void* request)
{
    const auto applier = m_appliers.find(type);
    if (applier == m_appliers.end())
        return nullptr;
    QPointer<QWidget> window = load(name);
    if (!window)
        return nullptr;
    if (!applier->second.apply(window, request)) {
        if (window)
            unload(name);
        return nullptr;
    }
    return window;
}

QWidget* WindowRegistry::load(const QString& name)
{
    if (QWidget* existing = find(name))
        return existing;
    const auto it = m_factories.constFind(name.toUpper());
    if (it == m_factories.constEnd())
        return nullptr;
    QWidget* window = (*it)();
    if (!window)
        return nullptr;
    if (window->objectName().isEmpty())
        window->setObjectName(name);
    adopt(window);
    return window;
}

QWidget* WindowRegistry::show(const QString& name)
{
    QWidget* window = load(name);
    if (window) {
        // A maximised window gets the work area first, so that it fills it also where no
        // window manager applies the maximised state.
        if (window->windowState() & Qt::WindowMaximized) {
            if (const QScreen* screen = window->screen())
                window->setGeometry(screen->availableGeometry());
        }
        window->show();
        window->raise();
        window->activateWindow();
    }
    return window;
}

bool WindowRegistry::unload(const QString& name)
{
    QWidget* window = find(name);
    if (!window)
        return true;
    QPointer<QWidget> guard(window);
    const bool closed = window->close();
    if (closed && guard)
        m_windows.removeAll(guard);
    return closed;
}

void WindowRegistry::closeExcept(const QStringList& keep)
{
    for (QWidget* w : openWindows()) {
        const QString name = w->objectName().toUpper();
        bool kept = false;
        for (const QString& k : keep)
            kept = kept || name == k.toUpper();
        if (!kept)
            unload(w->objectName()); // a refusal leaves the window open; the loop goes on
    }
}

void WindowRegistry::closeOtherForms(const QString& keep1, const QString& keep2)
{
    closeExcept({keep1, keep2});
}

void WindowRegistry::closeOtherFormsKeepThree(const QString& keep1, const QString& keep2, const QString& keep3)
{
    closeExcept({keep1, keep2, keep3});
}

void WindowRegistry::closeAll()
{
    QList<QWidget*> windows = openWindows();
    std::reverse(windows.begin(), windows.end());
    for (QWidget* w : windows)
        unload(w->objectName());
}

bool WindowRegistry::execLoaded(QWidget* window)
{
    const QPointer<QWidget> loaded(window);
    auto* dialog = qobject_cast<QDialog*>(loaded.data());
    if (!dialog)
        return false;
    dialog->exec();
    return true;
}

} // namespace tarvix::ui
