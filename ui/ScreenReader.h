// How the window reads to a screen reader (Orca through AT-SPI on Linux).
//
// The window says everything in its message area and its lamp, while the
// focus stays where the user typed. A screen reader speaks little of what
// happens away from the focus, but it does speak a notification as soon as
// one is shown. So this object stands for the message area as a notification:
// whenever the message area or the lamps change and a message is shown, it
// takes that message as its name and tells the accessibility bridge that it
// was shown. The lit lamp carries the same message as its description, so
// Tab to the lamp reads it again; the detail line's label is named by the
// line it shows.
//
// It also gives the pictures their names and roles, keeps the plain coloured
// labels out of the accessible tree and names the list's text field. Nothing
// it does changes what the window shows or where the focus goes.
#pragma once

#include <QObject>
#include <QString>

class QWidget;
class frmCAP_PREF;

namespace ui {

class ScreenReader final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenReader)

public:
    // Owned by the window; the window's controls must exist.
    explicit ScreenReader(frmCAP_PREF& window);

    // The message that the window shows now: the visible face of the message
    // area, empty when it shows nothing.
    QString shownMessage() const;

    // The message last announced, until the message area is cleared.
    const QString& announcement() const noexcept { return m_announcement; }

    QWidget* window() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void nameControls();
    void hideDecorations();
    void watchMessageArea();
    void scheduleReport();
    void report();

    frmCAP_PREF& m_window;
    bool m_reportPending = false;
    QString m_announcement;
};

// Set on a widget that only decorates: the window's accessible tree leaves it out.
inline constexpr char kDecorativeProperty[] = "tarvosilDecorative";

} // namespace ui
