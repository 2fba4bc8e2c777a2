/*
 * Draws the window's pictures in memory from fixed colours and geometry: a four-corner gradient, a
 * painted text logo, a 256-colour lamp and an emblem at any size. lampLevel gives each lamp pixel
 * a brightness from 0 to 1, and lamp scales it to an index from 0 to 255 into the table from
 * lampPalette. That table runs from dark to bright, so a higher index is always a brighter colour.
 * mix is the linear blend that the gradient and the palette share. Nothing is written to disk
 * here; main saves the images.
 */
#include "Pictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

// Each channel is blended in floating point: t = 0 gives a, t = 1 gives b, and t = 0.5 gives the
// midpoint. Alpha is not carried over, so fromRgbF returns an opaque colour.
QColor mix(const QColor& a, const QColor& b, double t)
{
    const double s = 1.0 - t;
    return QColor::fromRgbF(float(a.redF() * s + b.redF() * t), float(a.greenF() * s + b.greenF() * t),
                            float(a.blueF() * s + b.blueF() * t));
}

// Brightness 0..1 of the lamp at pixel (x, y): a rounded bar with a soft glow
// around it, both dimming from left to right.
double lampLevel(int x, int y)
{
    // The bar's rectangle, in pixel coordinates of the 58 x 26 image.
    constexpr double left = 4.0, right = 53.0, top = 9.0, bottom = 16.0;
    // Each pixel is sampled at its centre.
    const double px = x + 0.5, py = y + 0.5;
    // dx and dy are the gaps from the point to the rectangle on each axis, and they are zero
    // inside it. For pixel (0, 12), px = 0.5 gives dx = 3.5 and py = 12.5 gives dy = 0, so
    // distance = 3.5.
    const double dx = std::max({left - px, 0.0, px - right});
    const double dy = std::max({top - py, 0.0, py - bottom});
    const double distance = std::hypot(dx, dy);
    // along is 0 at the bar's left end and 1 at its right end. fade goes from 1 down to 0.22, and
    // pixels left of the bar keep a fade of 1.
    const double along = std::clamp((px - left) / (right - left), 0.0, 1.0);
    const double fade = 1.0 - 0.78 * std::pow(along, 0.8);
    double level;
    if (distance == 0.0) {
        const double centre = (top + bottom) / 2.0;
        // across is 0 on the centre row (py = 12.5) and 1 at the bar's edges. level therefore runs
        // from 1.0 on the centre down to 0.78 at the edges. Near the left end of the centre row,
        // at x = 4, along is about 0.0102, fade is about 0.98 and the index is 250.
        const double across = std::abs(py - centre) / ((bottom - top) / 2.0);
        level = 0.78 + 0.22 * (1.0 - across * across);
    } else {
        // The glow begins at 0.62, below the bar's edge value of 0.78, so the bar keeps a visible
        // rim. For the pixel (0, 12) above, 0.62 * exp(-12.25 / 7) is about 0.108, which gives
        // index 27.
        level = 0.62 * std::exp(-(distance * distance) / 7.0);
    }
    // The clamp keeps level * 255 within 0..255, so the rounded index always has an entry in the
    // palette.
    return std::clamp(level * fade, 0.0, 1.0);
}

// The lamp's 256 colours, from the ground through the hue to a white-hot core.
QList<QRgb> lampPalette(const QColor& hue)
{
    const QColor ground(12, 10, 10);
    // The hottest colour is the hue moved 72% of the way toward white.
    const QColor hot = mix(hue, Qt::white, 0.72);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i) {
        const double t = i / 255.0;
        // The first three quarters of the indices run from the ground to the pure hue, which is
        // reached at t = 0.75. The last quarter runs from the hue to the hot colour, so index 255
        // is exactly the hot colour.
        const QColor c = t < 0.75 ? mix(ground, hue, t / 0.75) : mix(hue, hot, (t - 0.75) / 0.25);
        colours.append(c.rgb());
    }
    return colours;
}

} // namespace

// The blend is bilinear. At each column the two top corners are blended by u and the two bottom
// corners by u, and then those two results are blended by v.
QImage background()
{
    const QColor topLeft(106, 90, 205); // slate blue
    const QColor topRight(70, 150, 225);
    const QColor bottomLeft(240, 246, 255); // almost white
    const QColor bottomRight(0, 235, 255); // bright cyan
    QImage image(497, 299, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Dividing by height - 1 gives the last row v = 1 exactly, so the bottom corners get their
        // colours exactly.
        const double v = double(y) / (image.height() - 1);
        for (int x = 0; x < image.width(); ++x) {
            const double u = double(x) / (image.width() - 1);
            const QColor top = mix(topLeft, topRight, u);
            const QColor bottom = mix(bottomLeft, bottomRight, u);
            image.setPixel(x, y, mix(top, bottom, v).rgb());
        }
    }
    return image;
}

QImage logo()
{
    QImage image(78, 32, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient paper(0, 0, 0, 32);
    paper.setColorAt(0.0, QColor(255, 255, 255));
    paper.setColorAt(1.0, QColor(214, 232, 255));
    // A new QImage's pixels are not initialised, so the gradient must cover the whole rectangle
    // before the text is drawn.
    painter.fillRect(image.rect(), paper);

    QFont name(QStringLiteral("Liberation Sans"));
    name.setPixelSize(13);
    name.setBold(true);
    name.setItalic(true);
    painter.setFont(name);
    painter.setPen(QColor(0, 40, 200));
    painter.drawText(QPointF(2.0, 24.0), QStringLiteral("tarvosil"));
    // The name's width is measured with the font it was drawn in. This places the "2" two pixels
    // after the name's advance.
    const double nameWidth = QFontMetricsF(name).horizontalAdvance(QStringLiteral("tarvosil"));

    QFont figure(QStringLiteral("Liberation Serif"));
    figure.setPixelSize(34);
    figure.setBold(true);
    figure.setItalic(true);
    painter.setFont(figure);
    painter.setPen(QColor(0, 0, 140));
    painter.drawText(QPointF(2.0 + nameWidth + 2.0, 29.0), QStringLiteral("2"));
    return image;
}

QImage lamp(const QColor& hue)
{
    QImage image(58, 26, QImage::Format_Indexed8);
    // The table is set before the pixels, so that every index from 0 to 255 written below has a
    // colour.
    image.setColorTable(lampPalette(hue));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint(std::lround(lampLevel(x, y) * 255.0)));
    }
    return image;
}

QImage emblem(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, size > 32);
    // All drawing uses a 32-unit space scaled to the requested size; at 64 each unit is 2 pixels.
    // Smoothing is turned off at 32 and below, which leaves hard edges for the icon's mask.
    painter.scale(size / 32.0, size / 32.0);
    painter.setPen(Qt::NoPen);

    const QColor outline(96, 0, 0);
    const QColor barRed(200, 16, 16);
    const QColor light(255, 64, 48);
    const QColor dark(160, 0, 0);

    // The outline is the whole shape filled dark, with the parts filled inside
    // it one unit smaller: no stroke, so no stray pixels at 32.
    const QRectF bar(4.0, 2.0, 7.0, 28.0);
    const QRectF disc(9.0, 6.0, 20.0, 20.0);
    QPainterPath shape;
    shape.addRect(bar);
    shape.addEllipse(disc);
    // Winding fill makes the overlap of the bar and the disc solid. An even-odd fill would leave a
    // hole where the two overlap.
    shape.setFillRule(Qt::WindingFill);
    painter.fillPath(shape, outline);

    // Shrinking by one unit on each side leaves the dark outline showing. The inner bar spans x
    // 5..10 and y 3..29, and the inner disc spans 10..28 on both axes.
    const QRectF barInside = bar.adjusted(1.0, 1.0, -1.0, -1.0);
    const QRectF discInside = disc.adjusted(1.0, 1.0, -1.0, -1.0);
    // The bar is filled before any clip is set, so the disc's clip does not cut it.
    painter.fillRect(barInside, barRed);

    // The disc in two reds, split along the diagonal from its top right.
    QPainterPath discPath;
    discPath.addEllipse(discInside);
    // The clip keeps both the dark fill and the light triangle inside the inner disc.
    painter.setClipPath(discPath);
    painter.fillRect(discInside, dark);
    // The triangle through the top left, top right and bottom left corners covers the half above
    // the anti-diagonal. Inside the clip, this colours the disc light above that line and dark
    // below it.
    QPainterPath upper;
    upper.moveTo(discInside.topLeft());
    upper.lineTo(discInside.topRight());
    upper.lineTo(discInside.bottomLeft());
    upper.closeSubpath();
    painter.fillPath(upper, light);
    return image;
}

} // namespace pictures
