#pragma once

namespace tarvix {

// Designs and report definitions measure in twips: 1440 to the inch, 20 to the point.
constexpr int twipsPerInch = 1440;
constexpr double twipsPerPoint = 20.0;

// A length in twips as whole dots of a device of `dotsPerInch` (cut toward zero).
constexpr int twipsToDots(int value, int dotsPerInch)
{
    return value * dotsPerInch / twipsPerInch;
}

// The same without cutting, for painting.
constexpr double twipsToDotsF(double value, double dotsPerInch)
{
    return value * dotsPerInch / twipsPerInch;
}

} // namespace tarvix
