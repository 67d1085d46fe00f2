#pragma once

#include <QColor>

namespace tarvix::ui {

// Colours stored as 32-bit &H00BBGGRR values (the settings and the window designs use them).
inline QColor vbColor(quint32 bbggrr)
{
    return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}

inline quint32 toVbColor(const QColor& colour)
{
    return quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
}

} // namespace tarvix::ui
