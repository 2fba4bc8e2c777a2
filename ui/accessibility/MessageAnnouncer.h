// Announces the window's messages to screen readers.
//
// The window says everything in its message area and its lamp, while the
// focus stays where the user typed. A screen reader speaks little of what
// happens away from the focus, but it speaks a notification as soon as one
// is shown. So whenever a message appears, the announcer shows a
// notification that says it; when the search that showed it has just filled
// the result list, it goes on to tell how the keyboard reaches the entries.
// When the program itself clears away what the user typed or heard (a
// field's first visit, the timed reset), and when the user presses
// "Azzera", the notification says so in a short notice. Orca speaks it,
// puts it on the braille display and keeps it in its notification history.
//
// Qt 6.4 has no announcement of its own: QAccessibleAnnouncementEvent came
// in Qt 6.8, which speaks through AT-SPI and UI Automation alike. Until then
// the notification is a widget that Qt's AT-SPI bridge reports (Linux), and
// each announcement also goes to the platform's channels
// (AnnouncementChannels.h: UI Automation's notification event on Windows,
// whose Qt 6.4 bridge drops the notification).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class frmCAP_PREF;

namespace ui {

// Somewhere an announcement is spoken besides the notification in the
// accessible tree.
class AnnouncementChannel {
public:
    virtual ~AnnouncementChannel() = default;
    // The lines of one announcement, message or notice first.
    virtual void announce(const QStringList& lines) = 0;
};

// The lines of one announcement as one text: each without the blanks at its
// ends, one blank between them, so that a detail line and the way to the
// list stay apart and no blank doubles.
QString announcementText(const QStringList& lines);

// The notification in the window's accessible tree: shown while it has
// something to say, with one static text named by what it says. Orca
// speaks the names of a notification's texts with a blank between them but
// brailles them end to end, so one text keeps the two alike. It lies behind
// the message area's black block and its label carries no text, so nothing
// of it is ever seen.
class MessageNotification final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MessageNotification)

public:
    explicit MessageNotification(QWidget* window, const QRect& area);

    // Shown with this text, again when it already was: the same search twice
    // is news twice. No text: it goes.
    void present(const QString& text);

private:
    QLabel* m_text = nullptr;
};

class MessageAnnouncer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MessageAnnouncer)

public:
    // Owned by the window; the window's controls must exist.
    explicit MessageAnnouncer(frmCAP_PREF& window);
    ~MessageAnnouncer() override;

    void addChannel(std::unique_ptr<AnnouncementChannel> channel);

    // The message that the window shows now, empty when it shows nothing.
    QString shownMessage() const;

signals:
    // Once for each message or notice, with the notification's lines; with
    // none when the notification goes.
    void announced(const QStringList& lines);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowClearing();
    void scheduleReport();
    void report();
    QString routeToResults() const;

    frmCAP_PREF& m_window;
    MessageNotification* m_notification = nullptr;
    std::vector<std::unique_ptr<AnnouncementChannel>> m_channels;
    bool m_reportPending = false;
    bool m_shown = false;
    // The list was filled since the last report: the outcome reported next
    // is that of a search that found entries.
    bool m_listFilled = false;
    QString m_pendingNotice;
};

// What the notification says when the program clears the window by itself.
inline constexpr char kFieldClearedNotice[] = "Campo azzerato";
inline constexpr char kWindowClearedNotice[] = "Finestra azzerata";
// How the keyboard reaches the result list, and DETTAGLI while it is
// enabled, without passing through a field, whose first visit would clear
// the list.
inline constexpr char kResultListRoute[]
    = "Freccia giù nel campo di ricerca apre l'elenco Risultati; Tab porta poi a DETTAGLI.";
inline constexpr char kResultListOnlyRoute[] = "Freccia giù nel campo di ricerca apre l'elenco Risultati.";

} // namespace ui
