#include "PlaceTwips.h"


namespace tarvix::ui {

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

} // namespace tarvix::ui
