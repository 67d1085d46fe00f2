#include "MenuColours.h"

#include "VbColor.h"

#include <QApplication>
#include <QMenuBar>
#include <QPalette>

namespace tarvix {

namespace {
constexpr quint32 kSystemColourFlag = 0x80000000u;

// The system colour indexes that have a counterpart in the application palette.
bool paletteRole(int index, QPalette::ColorGroup& group, QPalette::ColorRole& role)
{
    group = QPalette::Active;
    switch (index) {
    case 1: role = QPalette::Dark; return true;           // background (desktop)
    case 4: case 30: role = QPalette::Window; return true; // menu, menu bar
    case 5: role = QPalette::Base; return true;           // window
    case 6: role = QPalette::Shadow; return true;         // window frame
    case 7: case 8: role = QPalette::WindowText; return true; // menu text, window text
    case 13: case 29: role = QPalette::Highlight; return true; // highlight, menu highlight
    case 14: role = QPalette::HighlightedText; return true;
    case 15: role = QPalette::Button; return true;         // button face
    case 16: role = QPalette::Mid; return true;            // button shadow
    case 17: group = QPalette::Disabled; role = QPalette::Text; return true; // grey text
    case 18: role = QPalette::ButtonText; return true;
    case 20: role = QPalette::Light; return true;          // button highlight
    case 21: role = QPalette::Shadow; return true;         // 3D dark shadow
    case 22: role = QPalette::Midlight; return true;       // 3D light
    case 23: role = QPalette::ToolTipText; return true;    // info text
    case 24: role = QPalette::ToolTipBase; return true;    // info background
    default: return false;
    }
}
} // namespace

QColor OleColorToRgb(quint32 colour)
{
    if (!(colour & kSystemColourFlag))
        return ui::vbColor(colour);
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    if (!paletteRole(int(colour & 0xFF), group, role))
        return QColor(0, 0, 0);
    return QApplication::palette().color(group, role);
}

QString menuStyleSheet(const QColor& background)
{
    const QString colour = background.name(QColor::HexRgb);
    return QStringLiteral("QMenuBar { background-color: %1; }"
                          " QMenuBar::item { background: transparent; }"
                          " QMenuBar::item:selected { background-color: palette(highlight);"
                          " color: palette(highlighted-text); }"
                          " QMenu { background-color: %1; }"
                          " QMenu::item:selected { background-color: palette(highlight);"
                          " color: palette(highlighted-text); }")
        .arg(colour);
}

void SetMenuBarColor(QMenuBar* bar, quint32 colour)
{
    if (bar)
        bar->setStyleSheet(menuStyleSheet(OleColorToRgb(colour)));
}

} // namespace tarvix
