#pragma once

// The value declaration's windows on a worked group, as the entry list's "DVV" opens them.

#include "DvvFirm.h"

#include "support/BoxTyping.h"
#include "support/Click.h"
#include "support/ShownTexts.h"

#include "declarations/DeclarationsRegistration.h"
#include "declarations/logic/ValueDeclarationRequest.h"
#include "session/AppState.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace tarvix::test::dvv {

// The worked group of `articles` articles on SQLite, its value declaration filled through the
// first page's opening at `leiDecimals` (the window's fill reads the session's firm and lei
// decimals).
struct DvvDesk {
    DvvDesk(int articles, int leiDecimals, db::Engine engine = db::Engine::Sqlite) : firm(engine, articles)
    {
        registerDeclarationWindows(ui::WindowRegistry::instance());
        AppState& state = AppState::instance();
        const declarations::ValueDeclarationFillContext c = fillContext(leiDecimals);
        state.LeiRoundingDecimals = quint8(leiDecimals);
        state.CurrentFirmName = c.firmName;
        state.CurrentFirmAddress = c.firmAddress;
        state.CurrentFirmTown = c.firmTown;
        state.CurrentFirmPostalCode = c.firmPostalCode;
        state.CurrentFirmRegisterNumber = c.firmRegisterNumber;
        ui::MessageBox::installScript();
        ui::MessageBox::clearLog();
    }

    // The first page as "DVV" opens it: the fill for the group, then the window.
    QWidget* openForGroup() const
    {
        return ui::WindowRegistry::instance().open(declarations::ValueDeclarationRequest{DvvGroupFirm::group()});
    }
    static QWidget* shown(const char* name)
    {
        QCoreApplication::processEvents();
        QWidget* w = ui::WindowRegistry::instance().find(QLatin1String(name));
        return w && w->isVisible() ? w : nullptr;
    }
    db::Database workFile() const { return declarations::dvv::openWorkFile(); }

    DvvGroupFirm firm;
};

template <class W = QLineEdit>
W* dvvBox(QWidget* window, const QString& name)
{
    return window ? window->findChild<W*>(name) : nullptr;
}

// The focus leaves the box as the Tab key takes it away.
inline void leaveBox(QWidget* box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
    QCoreApplication::processEvents();
}

// A box of an article on the complementary page typed and left.
inline void typeAndLeave(QWidget* window, const QString& name, const QString& text)
{
    QLineEdit* box = dvvBox(window, name);
    typeIntoBox(box, text);
    if (box)
        leaveBox(box);
}

} // namespace tarvix::test::dvv
