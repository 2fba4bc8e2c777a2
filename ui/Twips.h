// The layout is drawn in twips (15 to the pixel at 96 dots per inch); Qt
// places widgets in logical pixels, so every position goes through here.
#pragma once

#include <QRect>

namespace ui {

inline constexpr int kTwipsPerPixel = 15;

// Rounds half up, so 1720 twips (114.67 pixels) becomes 115.
constexpr int twipsToPixels(int twips) noexcept
{
    return (2 * twips + kTwipsPerPixel) / (2 * kTwipsPerPixel);
}

constexpr QRect twipsRect(int left, int top, int width, int height) noexcept
{
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

} // namespace ui
