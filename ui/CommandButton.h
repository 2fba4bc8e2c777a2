// A push button of the window. It is never a default button, and a focused
// button is pressed by Enter as well as by Space; every other key passes it by,
// so arrow keys do not move the focus from button to button.
#pragma once

#include <QPushButton>

class CommandButton final : public QPushButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommandButton)

public:
    explicit CommandButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};
