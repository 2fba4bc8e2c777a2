// How the window reads to a screen reader (Orca through AT-SPI on Linux).
//
// The window says everything in its message area and its lamp, while the
// focus stays where the user typed. A screen reader speaks little of what
// happens away from the focus, but it does speak a notification as soon as
// one is shown. So this object stands for the message area as a notification:
// whenever the message area or the lamps change and a message is shown, the
// notification's first line takes that message and the notification tells
// the accessibility bridge that it was shown. The message lives in a line
// (a static text) inside the notification, not in the notification's own
// name: Orca speaks the lines, puts them on the braille display and keeps
// them in its notification history, and it leaves out a line that repeats
// the name. With a summary, the second line tells how to reach the list. The
// lit lamp carries the same message as its description, so Tab to the lamp
// reads it again; the detail line's label is named by the line it shows.
//
// When the program itself clears away what the user typed or heard (a field's
// first visit, the timed reset), the notification says so in a short notice.
//
// It also gives the pictures their names and roles, keeps the plain coloured
// labels out of the accessible tree, names the list's parts and links the
// list to the "Risultati" caption. Nothing it does changes what the window
// shows or where the focus goes.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

class QWidget;
class frmCAP_PREF;

namespace ui {

// One line of the notification, the object behind a static text.
class AnnouncementLine final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnnouncementLine)

public:
    explicit AnnouncementLine(QObject* parent);

    const QString& text() const noexcept { return m_text; }
    // Tells the bridge of a new text, and that the line appeared or went.
    void setText(const QString& text);

private:
    QString m_text;
};

class ScreenReader final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenReader)

public:
    // Owned by the window; the window's controls must exist.
    explicit ScreenReader(frmCAP_PREF& window);

    // The message that the window shows now: the visible face of the message
    // area, empty when it shows nothing.
    QString shownMessage() const;

    // What the notification says, message or notice, until it goes.
    const QString& announcement() const noexcept { return m_announcement; }
    // Its lines: the message or notice, then the way to the list after a summary.
    const std::array<AnnouncementLine*, 2>& lines() const noexcept { return m_lines; }

    // The program is about to clear the window by itself. When that takes
    // away text the user typed or something the window said, a notice follows.
    void windowClearing();

    QWidget* window() const;

signals:
    // The notification was shown with these lines, or went (no lines).
    void notified(const QStringList& lines);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void nameControls();
    void hideDecorations();
    void watchMessageArea();
    void scheduleReport();
    void report();
    bool summaryShown() const;

    frmCAP_PREF& m_window;
    std::array<AnnouncementLine*, 2> m_lines{};
    bool m_reportPending = false;
    QString m_announcement;
    QString m_pendingNotice;
};

// Qt's accessible views for the window's own classes. Installed before the
// window's controls exist: a bridge may ask for a control's view as soon as
// the control is made, and keeps the first answer.
void installAccessibleFactory();

// Set on a widget that only decorates: the window's accessible tree leaves it out.
inline constexpr char kDecorativeProperty[] = "tarvosilDecorative";

// What the notification says when the program clears the window by itself.
inline constexpr char kFieldClearedNotice[] = "Campo azzerato";
inline constexpr char kWindowClearedNotice[] = "Finestra azzerata";
// How the keyboard reaches the result list and DETTAGLI without passing
// through a field, whose first visit would clear the list.
inline constexpr char kResultListRoute[]
    = "Freccia giù nel campo di ricerca apre l'elenco Risultati; Tab porta poi a DETTAGLI.";

} // namespace ui
