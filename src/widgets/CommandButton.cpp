#include "CommandButton.h"

#include "VbColor.h"

#include <QMouseEvent>
#include <QPointer>

namespace tarvix::ui {

namespace {
const QColor kDisabledBack(0xE8, 0xE8, 0xE8);
const QColor kDisabledBorder(0xB4, 0xB4, 0xB4);
} // namespace

CommandButton::CommandButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setMouseTracking(true);
    // The designs use Arial 8.25 pt bold; Liberation Sans stands in for Arial where it is missing.
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    setFont(f);
    setAutoFillBackground(true);
    applyColours(false);
}

// The command (the clicked signal's slots) runs inside the base handler; afterwards the button
// shows unpressed in its normal colours, while during a long or modal command it keeps the hover look.
void CommandButton::mouseReleaseEvent(QMouseEvent* event)
{
    QPointer<CommandButton> self(this);
    QPushButton::mouseReleaseEvent(event);
    if (self)
        restoreNormalLook();
}

// A key that clicks the button (the space bar) is handled like the mouse; other keys change nothing.
void CommandButton::keyReleaseEvent(QKeyEvent* event)
{
    QPointer<CommandButton> self(this);
    const bool wasDown = isDown();
    QPushButton::keyReleaseEvent(event);
    if (self && wasDown)
        restoreNormalLook();
}

void CommandButton::restoreNormalLook()
{
    setDown(false);
    if (isCheckable())
        setChecked(false);
    applyColours(false);
}

QColor CommandButton::normalBack()
{
    return vbColor(0xFFFFC0);
}

QColor CommandButton::normalFore()
{
    return vbColor(0x000000);
}

QColor CommandButton::disabledFore()
{
    return QColor(0x8C, 0x8C, 0x8C);
}

void CommandButton::setPlain(quint32 backColour, bool bold)
{
    m_plain = true;
    m_bold = bold;
    m_back = vbColor(backColour);
    QFont f = font();
    f.setBold(bold);
    setFont(f);
    applyColours(false);
}

void CommandButton::applyColours(bool hovered)
{
    m_hovered = hovered && !m_plain;
    const QColor back = m_plain ? m_back : (m_hovered ? normalFore() : normalBack());
    const QColor fore = m_hovered ? normalBack() : normalFore();
    // A disabled command (one not there yet, or not allowed now) shows grey text on a paler
    // back, whatever its colours, so that it does not look like one that can be pressed.
    const QColor paleBack = QColor::fromRgbF(0.5f * back.redF() + 0.5f * kDisabledBack.redF(),
                                             0.5f * back.greenF() + 0.5f * kDisabledBack.greenF(),
                                             0.5f * back.blueF() + 0.5f * kDisabledBack.blueF());
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; font-weight: %3; "
                                 "border: 1px solid #808080; padding: 2px; } "
                                 "QPushButton:disabled { background-color: %4; color: %5; border-color: %6; }")
                      .arg(back.name(), fore.name(), m_bold ? QStringLiteral("bold") : QStringLiteral("normal"),
                           paleBack.name(), disabledFore().name(), kDisabledBorder.name()));
}

void CommandButton::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    ButtonHover(this, p.x(), p.y());
    QPushButton::mouseMoveEvent(event);
}

void CommandButton::enterEvent(QEnterEvent* event)
{
    const QPoint p = event->position().toPoint();
    ButtonHover(this, p.x(), p.y());
    QPushButton::enterEvent(event);
}

void CommandButton::leaveEvent(QEvent* event)
{
    ButtonHover(this, -1, -1);
    QPushButton::leaveEvent(event);
}

void ButtonHover(CommandButton* button, int x, int y)
{
    if (!button)
        return;
    const bool inside = x >= 0 && y >= 0 && x <= button->width() && y <= button->height();
    if (button->m_plain || inside == button->m_hovered)
        return;
    button->applyColours(inside);
}

bool ResetToggleButton(CommandButton* button)
{
    // Only a pressed button is reset; one that is merely under the pointer keeps its look.
    if (!button || !(button->isDown() || button->isChecked()))
        return false;
    button->restoreNormalLook();
    return true;
}

} // namespace tarvix::ui
