/*
 * Draws the picture at natural size from the top-left of the contents rectangle, clipped there,
 * then draws the frame on top. Setting a picture repaints the box, and the background comes from
 * the palette's Window role, which auto-fill paints.
 */
#include "ui/PictureBox.h"

#include <QPainter>

PictureBox::PictureBox(QWidget* parent)
    : QFrame(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::NoFrame);
}

void PictureBox::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void PictureBox::setBackgroundColour(const QColor& colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
}

void PictureBox::setSunkenBorder(bool sunken)
{
    // The two-pixel sunken panel of the classic desktop look.
    setFrameStyle(sunken ? (QFrame::WinPanel | QFrame::Sunken) : QFrame::NoFrame);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect inner = contentsRect();
    painter.setClipRect(inner);
    painter.drawPixmap(inner.topLeft(), m_picture);
    // The frame lies outside the contents rectangle, so the clip must be lifted before drawFrame.
    painter.setClipping(false);
    drawFrame(&painter);
}
