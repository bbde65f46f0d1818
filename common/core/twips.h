#pragma once
// Layout values are in twips, 15 to the pixel on the game's 800 x 600
// display (1440 to the inch at 96 pixels to the inch).
#include <QRect>

#include <cmath>

namespace common {

constexpr double TwipsPerPixel = 15.0;

// A length or position in twips, in pixels.
constexpr double px(double twips)
{
    return twips / TwipsPerPixel;
}

// The same, rounded to the nearest whole pixel.
inline int pixels(double twips)
{
    return int(std::lround(px(twips)));
}

// A rectangle given in twips, in whole pixels.
inline QRect twipRect(int left, int top, int width, int height)
{
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

} // namespace common
