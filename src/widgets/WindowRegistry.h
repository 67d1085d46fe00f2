#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <concepts>
#include <functional>
#include <typeindex>
#include <unordered_map>

namespace tarvix::ui {

// What a window takes when it opens: a plain struct that names its window,
//     struct TariffBrowserRequest { static constexpr char window[] = "Frm_HS"; ... };
// The window declares `using Request = TariffBrowserRequest;` and `apply(const Request&)`.
template <class R>
concept WindowRequest = requires {
    { R::window } -> std::convertible_to<const char*>;
};

template <WindowRequest R>
QString windowNameOf()
{
    return QString::fromLatin1(R::window);
}

// The program's open windows, one instance per window name (the widget's objectName), in the
// order in which they were loaded. Loading a window that is already loaded returns it as it
// is and runs none of its loading steps. Closing runs each window's own close work (its
// closeEvent), which may refuse.
class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;

    static WindowRegistry& instance();

    // A window that takes no values, or one made elsewhere; it replaces a window registered
    // under that name with its request type.
    void registerFactory(const QString& name, Factory factory);

    // Registers the window class W under the name its request type W::Request names: `make`
    // creates it, and opening with a W::Request hands the request to W::apply. An apply that
    // returns false refused the request (it told the user why): the window is closed again.
    template <class W>
    void registerWindow(std::function<W*()> make = [] { return new W; })
    {
        using R = typename W::Request;
        static_assert(WindowRequest<R>, "a window's Request names the window it opens");
        static_assert(requires(W& w, const R& r) { w.apply(r); }, "a window applies its own Request");
        registerFactory(windowNameOf<R>(), [make]() -> QWidget* { return make(); });
        m_appliers[std::type_index(typeid(R))] = {windowNameOf<R>().toUpper(), [](QWidget* widget, const void* request) {
            auto* window = dynamic_cast<W*>(widget);
            if (!window)
                return false;
            const R& typed = *static_cast<const R*>(request);
            if constexpr (std::same_as<decltype(window->apply(typed)), bool>)
                return window->apply(typed);
            else {
                window->apply(typed);
                return true;
            }
        }};
    }

    // Whether a window that takes requests of type R is registered.
    template <WindowRequest R>
    bool canOpen() const
    {
        return hasFactory(windowNameOf<R>()) && m_appliers.count(std::type_index(typeid(R))) != 0;
    }

    // The request's window, loaded when missing (not shown), with the request applied; nullptr
    // when no window takes R or the window refused the request.
    template <WindowRequest R>
    QWidget* load(const R& request)
    {
        return canOpen<R>() ? loadWith(windowNameOf<R>(), std::type_index(typeid(R)), &request) : nullptr;
    }
    // Loads with the request, then shows.
    template <WindowRequest R>
    QWidget* open(const R& request)
    {
        return load(request) ? show(windowNameOf<R>()) : nullptr;
    }

    // Loads with the request and, when the window is a dialog, runs it modal: returns when it
    // closes. False when no window took the request or it is no dialog.
    template <WindowRequest R>
    bool execModal(const R& request)
    {
        return execLoaded(load(request));
    }

    // Wiring between subsystems, made in one place: `wire` runs on every window of class W the
    // registry loads or adopts from now on (a later call for the same class replaces it; an
    // empty one removes it).
    template <class W>
    void whenLoaded(std::function<void(W&)> wire)
    {
        if (!wire) {
            m_wiring.erase(std::type_index(typeid(W)));
            return;
        }
        m_wiring[std::type_index(typeid(W))] = [wire](QWidget* widget) {
            if (auto* window = dynamic_cast<W*>(widget))
                wire(*window);
        };
    }
    // Forgets the factory of that name (a loaded window of that name stays loaded).
    void removeFactory(const QString& name);
    bool hasFactory(const QString& name) const;
    // The names of every window a factory knows, spelled as registered, sorted.
    QStringList registeredNames() const;

    // The loaded window of that name, creating it (not shown) through its factory when missing;
    // nullptr when no factory knows the name.
    QWidget* load(const QString& name);
    // Runs a loaded window modal when it is a dialog (see execModal).
    static bool execLoaded(QWidget* window);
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
    // Hands a request to a window of the class registered for the request type.
    struct Applier {
        QString window; // upper case
        bool (*apply)(QWidget* window, const void* request);
    };
    void forgetAppliers(const QString& name);
    QWidget* loadWith(const QString& name, std::type_index type, const void* request);
    void closeExcept(const QStringList& keep);
    QList<QWidget*> openWindows() const;

    QHash<QString, Factory> m_factories; // by upper-case name
    QHash<QString, QString> m_spelling;  // upper-case name -> name as registered
    QList<QPointer<QWidget>> m_windows;
    std::unordered_map<std::type_index, Applier> m_appliers;
    std::unordered_map<std::type_index, std::function<void(QWidget*)>> m_wiring;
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
