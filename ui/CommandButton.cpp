/*
 * Filters a push button's keys so that only Enter, Return, Space and Select reach QPushButton; any
 * other key is ignored and goes on to the parent widget. Enter and Return are replayed as a Space
 * event, so the button goes down on key press and clicks on release.
 */
#include "ui/CommandButton.h"

#include <QKeyEvent>

namespace {

bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool pressesButton(const QKeyEvent* event)
{
    return isEnter(event) || event->key() == Qt::Key_Space || event->key() == Qt::Key_Select;
}

// Enter takes the road of Space through the button, so that it presses the
// button down and clicks on release exactly as Space does.
QKeyEvent asSpace(const QKeyEvent* event)
{
    return QKeyEvent(event->type(), Qt::Key_Space, event->modifiers(), QStringLiteral(" "), event->isAutoRepeat(),
                     static_cast<quint16>(event->count()));
}

} // namespace

CommandButton::CommandButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    // Both flags stay off, so the button never becomes the default button.
    setAutoDefault(false);
    setDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    if (!pressesButton(event)) {
        event->ignore();
        return;
    }
    if (isEnter(event)) {
        QKeyEvent space = asSpace(event);
        QPushButton::keyPressEvent(&space);
        // Only the Space copy went through QPushButton, so its accepted flag decides whether the
        // real event stops here or travels on to the parent.
        event->setAccepted(space.isAccepted());
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CommandButton::keyReleaseEvent(QKeyEvent* event)
{
    if (!pressesButton(event)) {
        event->ignore();
        return;
    }
    if (isEnter(event)) {
        QKeyEvent space = asSpace(event);
        QPushButton::keyReleaseEvent(&space);
        event->setAccepted(space.isAccepted());
        return;
    }
    QPushButton::keyReleaseEvent(event);
}
