#pragma once

#include <QLine>
#include <QList>
#include <QRect>
#include <QString>

namespace tarvix {

// Places and sizes of the main window's controls, in pixels, from the screen's work area in
// twips; and the background picture that suits the screen.
struct MainWindowLayout {
    QRect windowSize;     // the window before it is maximised
    QRect background;     // Image2
    QRect title;          // Label4
    QLine separator;      // Line1
    QList<QRect> vendor;  // EU1..EU3
    QList<QRect> footer;  // Label1..Label3 (their tops follow EU1..EU3 on resize)
    QRect moduleList;     // List1 (moved to the pointer when shown)

    // The places of the window's design.
    static MainWindowLayout design();
    // The places for a work area of that height and width; a work area too small to hold the
    // footer (or still unknown, 0) keeps the design's places.
    static MainWindowLayout forWorkArea(int heightTwips, int widthTwips);

    // <data>/System/Imagini/Background_2.bmp when the layout has extra height, else _1.bmp.
    static QString backgroundFile(int layoutExtraHeight);
};

} // namespace tarvix
