// The display procedures: the status lamp, the clearing of the window and the
// timed reset that follows a prompt or a not-found message.
#include "ui/frmCAP_PREF.h"

#include "ui/CommandButton.h"
#include "ui/PictureBox.h"

#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

namespace {

constexpr qint64 kResetDelayMs = 2000;

// Ends one wait as soon as the window is hidden, by its close box, "Esci" or
// the fatal-error path, so that a stack of nested waits unwinds at once. A
// hide that is only a minimise ends the wait too; the wait then finds the
// window still open and goes on for the time that is left.
class EndWaitWhenHidden final : public QObject {
public:
    EndWaitWhenHidden(QWidget* window, QEventLoop* wait)
        : m_wait(wait)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            m_wait->quit();
        return false;
    }

private:
    QEventLoop* m_wait;
};

} // namespace

void frmCAP_PREF::pic_off()
{
    Picture2->setVisible(false);
    Picture1->setVisible(false);
}

void frmCAP_PREF::pulisci()
{
    txtfields[1]->setText(QString());
    txtfields[2]->setText(QString());
    txtfields[3]->setText(QString());
    Text1->setPlainText(QString());
    Text1->setVisible(false);
    Label3->setText(QString());
    Label3->setVisible(true);
    // Every entry and the text field: clear() keeps text that was typed
    // without choosing an entry.
    Combo1->clear();
    Combo1->clearEditText();
    Command6->setEnabled(false);
    m_note.clear();
}

void frmCAP_PREF::non_trovato()
{
    Label3->setVisible(false);
    Text1->setVisible(true);
    pic_off();
    Picture1->setVisible(true);
    tempo();
}

void frmCAP_PREF::tempo()
{
    // One deadline serves every timed message: a message shown while a wait
    // runs moves it later and returns, so a held key costs no stack, and the
    // window is still cleared two seconds after the last message. The callers
    // do nothing after this returns, so returning early shows no difference.
    m_resetDeadline.setRemainingTime(kResetDelayMs, Qt::PreciseTimer);
    if (m_waiting)
        return;

    const QPointer<frmCAP_PREF> window(this);
    m_waiting = true;
    QEventLoop wait;
    // The timer clears the window itself, in whatever event loop runs when
    // the deadline comes: a loop that the toolkit runs inside this wait (the
    // context menu of a scroll bar) would otherwise hold the clearing back
    // until it ended. A monotonic clock decides; a timer that comes before a
    // deadline moved later just waits for what is left.
    QTimer reset;
    reset.setSingleShot(true);
    reset.setTimerType(Qt::PreciseTimer);
    connect(&reset, &QTimer::timeout, &wait, [this, &window, &wait, &reset] {
        if (!window) {
            wait.quit();
            return;
        }
        if (!m_resetDeadline.hasExpired()) {
            reset.start(int(m_resetDeadline.remainingTime()));
            return;
        }
        wait.quit();
        m_waiting = false;
        // Closed meanwhile: the program is ending, and the window stays as it is.
        if (isVisible()) {
            emit aboutToClear();
            pic_off();
            pulisci();
        }
    });
    const EndWaitWhenHidden endOnHide(this, &wait);
    connect(this, &QObject::destroyed, &wait, &QEventLoop::quit);
    reset.start(int(m_resetDeadline.remainingTime()));
    while (m_waiting) {
        wait.exec();
        if (!window)
            return;
        // Closed: the program is ending. Only minimised: wait on.
        if (!isVisible()) {
            m_waiting = false;
            return;
        }
    }
}
