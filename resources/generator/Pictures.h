// The window's pictures, drawn from a few numbers so that they can be made
// again at will.
#pragma once

#include <QColor>
#include <QImage>

namespace pictures {

// The window background, 497 x 299: slate blue top left, almost white bottom
// left, bright cyan bottom right, blended smoothly between the corners.
QImage background();

// The logo, 78 x 32: "tarvosil" in blue italics and a large 2.
QImage logo();

// A status lamp, 58 x 26, 256 colours: a bar of `hue` glowing on a near-black
// ground, brightest at its left end and fading to the right.
QImage lamp(const QColor& hue);

// The emblem at `size` pixels: a red upright bar joined to a disc of two reds.
// At 32 pixels it is drawn without smoothing, for a clean transparency mask.
QImage emblem(int size);

} // namespace pictures
