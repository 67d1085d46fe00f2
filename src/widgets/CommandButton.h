#pragma once

#include <QColor>
#include <QPushButton>

namespace tarvix::ui {

// The program's command button: black bold text on &H00FFFFC0&, colours swapped while the
// pointer is over it; each click runs its command (the clicked signal) exactly once and leaves
// the button unpressed in its normal colours. Disabled, it shows grey text on a paler back.
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(const QString& text = QString(), QWidget* parent = nullptr);

    static QColor normalBack();
    static QColor normalFore();
    // The text colour of a disabled command.
    static QColor disabledFore();

    // True while the hover colours are shown.
    bool isHovered() const { return m_hovered; }

    // A plain coloured button of the designs: this back colour (0x00BBGGRR) with black text,
    // bold or not, and no hover colours.
    void setPlain(quint32 backColour, bool bold = true);
    bool isPlain() const { return m_plain; }
    QColor backColour() const { return m_plain ? m_back : normalBack(); }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    friend void ButtonHover(CommandButton*, int, int);
    friend bool ResetToggleButton(CommandButton*);
    void applyColours(bool hovered);
    // Unpressed (and unchecked), normal colours.
    void restoreNormalLook();
    bool m_hovered = false;
    bool m_plain = false;
    bool m_bold = true;
    QColor m_back;
};

// The pointer at (x, y) relative to the button: outside gives the normal colours back, inside
// swaps them once (repeated moves inside change nothing). The right and bottom edges count as inside.
void ButtonHover(CommandButton* button, int x, int y);
// Restores a pressed (down or checked) button to unpressed with normal colours and gives true;
// a button that is not pressed gives false and is left as it is, hover colours included.
bool ResetToggleButton(CommandButton* button);

} // namespace tarvix::ui
