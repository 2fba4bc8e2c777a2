#pragma once
#include <QPushButton>
class CommandButton final : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};
