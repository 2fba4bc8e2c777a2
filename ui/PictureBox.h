// A picture box of the window: its picture drawn at natural size from the
// top-left corner of the inner area and clipped there, on a background colour,
// optionally inside a sunken border. It takes the focus by Tab and by click.
#pragma once

#include <QFrame>
#include <QPixmap>

class PictureBox final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureBox)

public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const noexcept { return m_picture; }

    void setBackgroundColour(const QColor& colour);
    void setSunkenBorder(bool sunken);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};
