#pragma once

#include "firmui/MenuCommand.h"
#include "widgets/WindowRegistry.h"

#include <functional>

namespace tarvix {

namespace menu {

// Builds one command of the main menu.
class Cmd {
public:
    using Action = std::function<void(Frm_Meniu_Principal&)>;

    // Closes the other windows, then opens the target.
    static Cmd closeAndOpen(const QString& target) { return Cmd(true, target); }
    // Opens the target and leaves the other windows open.
    static Cmd open(const QString& target) { return Cmd(false, target); }
    // Work of its own.
    static Cmd own(Action action, bool closes = false)
    {
        Cmd cmd(closes, QString());
        cmd.m_command.action = std::move(action);
        return cmd;
    }
    // Work that a later subsystem provides.
    static Cmd later(bool closes) { return Cmd(closes, QString()); }
    // Closes the other windows, then opens the request's window with the request that `build`
    // makes when the command runs.
    template <ui::WindowRequest R>
    static Cmd closeAndOpen(std::function<R()> build)
    {
        return Cmd(true, ui::windowNameOf<R>()).with(std::move(build));
    }
    template <ui::WindowRequest R>
    static Cmd closeAndOpen(R request)
    {
        return closeAndOpen(std::function<R()>([request] { return request; }));
    }
    template <ui::WindowRequest R>
    static Cmd open(R request)
    {
        return Cmd(false, ui::windowNameOf<R>()).with(std::function<R()>([request] { return request; }));
    }

    // Work of its own that belongs to that window's subsystem: available once it is registered.
    Cmd& needsWindow(const QString& window)
    {
        m_command.requiredWindow = window;
        return *this;
    }
    Cmd& modal()
    {
        m_command.modal = true;
        return *this;
    }
    Cmd& reloadsTarget()
    {
        m_command.reloadsTarget = true;
        return *this;
    }
    operator MenuCommand() const { return m_command; }

private:
    template <ui::WindowRequest R>
    Cmd& with(std::function<R()> build)
    {
        m_command.loadWithRequest = [build]() { return ui::WindowRegistry::instance().load(build()); };
        m_command.requestKnown = [] { return ui::WindowRegistry::instance().canOpen<R>(); };
        return *this;
    }

    Cmd(bool closes, const QString& target)
    {
        m_command.closesOthers = closes;
        m_command.target = target;
    }
    MenuCommand m_command;
};

// An item of that object name and caption.
MenuNode item(const QString& name, const QString& caption, MenuCommand command);
// The item, present but not shown.
MenuNode hidden(MenuNode node);
MenuNode separator();
MenuNode submenu(const QString& name, const QString& caption, QList<MenuNode> children);

} // namespace menu

} // namespace tarvix
