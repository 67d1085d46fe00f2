#include "MainWindowLayout.h"

#include "core/AppPaths.h"
#include "widgets/PlaceTwips.h"

namespace tarvix {

namespace {
using ui::twips;
using ui::twipsRect;

constexpr int kVendorWidth = 3255;
constexpr int kLineHeight = 255;
} // namespace

MainWindowLayout MainWindowLayout::design()
{
    MainWindowLayout layout;
    layout.windowSize = twipsRect(0, 0, 11730, 7965);
    layout.background = twipsRect(0, 0, 11745, 6915);
    // The title's box is as high as a line of its 48 pt letters.
    layout.title = twipsRect(1058, 1920, 9615, 1080);
    layout.separator = QLine(0, twips(6975), twips(12015), twips(6975));
    for (int top : {7080, 7320, 7560})
        layout.vendor << twipsRect(8520, top, kVendorWidth, kLineHeight);
    for (int top : {7200, 7440, 7680})
        layout.footer << twipsRect(720, top, 4095, kLineHeight);
    layout.moduleList = twipsRect(0, 0, 1935, 810);
    return layout;
}

MainWindowLayout MainWindowLayout::forWorkArea(int heightTwips, int widthTwips)
{
    MainWindowLayout layout = design();
    const int h = heightTwips;
    const int w = widthTwips;
    if (h <= 1700 || w <= 3300)
        return layout;
    layout.background = twipsRect(0, 0, w - 50, h - 1700);
    layout.separator = QLine(0, twips(h - 1650), twips(w + 100), twips(h - 1650));
    const int tops[] = {h - 1600, h - 1350, h - 1100};
    for (int i = 0; i < 3; ++i)
        layout.vendor[i] = twipsRect(w - 3300, tops[i], kVendorWidth, kLineHeight);
    return layout;
}

QString MainWindowLayout::backgroundFile(int layoutExtraHeight)
{
    return AppPaths::systemPath(layoutExtraHeight != 0 ? QStringLiteral("Imagini/Background_2.bmp")
                                                       : QStringLiteral("Imagini/Background_1.bmp"));
}

} // namespace tarvix
