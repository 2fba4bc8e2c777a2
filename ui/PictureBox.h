#pragma once
#include <QFrame>
class PictureBox final : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
};
