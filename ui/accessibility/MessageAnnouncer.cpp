#include "ui/accessibility/MessageAnnouncer.h"

#include "ui/CommandButton.h"
#include "ui/FixedTexts.h"
#include "ui/PictureBox.h"
#include "ui/frmCAP_PREF.h"

#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

bool shownIn(const QWidget* widget, const QWidget* window)
{
    return widget && widget->isVisibleTo(window);
}

} // namespace

namespace ui {

QString announcementText(const QStringList& lines)
{
    QStringList trimmed;
    for (const QString& line : lines)
        trimmed.append(line.trimmed());
    return trimmed.join(QLatin1Char(' '));
}

MessageNotification::MessageNotification(QWidget* window, const QRect& area)
    : QWidget(window)
{
    setObjectName(QStringLiteral("messageNotification"));
    setGeometry(area);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The name, not the label's text, says it: nothing is drawn, and an
    // ampersand in a quoted input stays as typed.
    m_text = new QLabel(this);
    m_text->setGeometry(0, 0, area.width(), area.height());
    hide();
    lower();
}

void MessageNotification::present(const QString& text)
{
    m_text->setAccessibleName(text);
    if (text.isEmpty()) {
        hide();
    } else if (isHidden()) {
        show();
    } else {
        // Qt tells the bridge of a widget's showing only when it appears.
        QAccessibleEvent shownAgain(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shownAgain);
    }
}

MessageAnnouncer::MessageAnnouncer(frmCAP_PREF& window)
    : QObject(&window)
    , m_window(window)
{
    m_notification = new MessageNotification(&window, window.Text1->geometry());
    // Every outcome writes Text1 or lights a lamp, and lighting one starts
    // with pic_off, so a lamp that was lit goes out and on again: a detail
    // line, which only Label3 shows, always comes with a Show of the green lamp.
    connect(window.Text1, &QPlainTextEdit::textChanged, this, &MessageAnnouncer::scheduleReport);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{window.Text1, window.Label3, window.Picture1, window.Picture2})
        widget->installEventFilter(this);
    connect(&window, &frmCAP_PREF::aboutToClear, this, &MessageAnnouncer::windowClearing);
    // "Azzera" is pressed where nothing of the window shows a change: the
    // focus stays on the button. It is heard as the timed reset is, also
    // when there was nothing to clear: the press did what it says.
    connect(window.Command7, &QAbstractButton::clicked, this, [this] {
        m_pendingNotice = QString::fromUtf8(kWindowClearedNotice);
        scheduleReport();
    });
    // Only a search fills the list.
    connect(window.Combo1->model(), &QAbstractItemModel::rowsInserted, this, [this] { m_listFilled = true; });
}

MessageAnnouncer::~MessageAnnouncer() = default;

void MessageAnnouncer::addChannel(std::unique_ptr<AnnouncementChannel> channel)
{
    m_channels.push_back(std::move(channel));
}

bool MessageAnnouncer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        scheduleReport();
    return QObject::eventFilter(watched, event);
}

QString MessageAnnouncer::shownMessage() const
{
    // Text1 covers Label3 wherever both are visible.
    if (shownIn(m_window.Text1, &m_window))
        return m_window.Text1->toPlainText();
    if (shownIn(m_window.Label3, &m_window))
        return m_window.Label3->text();
    return {};
}

QString MessageAnnouncer::routeToResults() const
{
    if (m_window.Combo1->count() == 0)
        return {};
    return QString::fromUtf8(m_window.Command6->isEnabled() ? kResultListRoute : kResultListOnlyRoute);
}

void MessageAnnouncer::windowClearing()
{
    const auto typedIn = [](const QLineEdit* field) { return field && !field->text().isEmpty(); };
    const bool typed = std::any_of(m_window.txtfields.begin(), m_window.txtfields.end(), typedIn)
                       || !m_window.Combo1->currentText().isEmpty();
    const bool said = !shownMessage().isEmpty() || m_window.Combo1->count() > 0;
    if (said)
        m_pendingNotice = QString::fromUtf8(kWindowClearedNotice);
    else if (typed)
        m_pendingNotice = QString::fromUtf8(kFieldClearedNotice);
    else
        return;
    // Clearing typed text alone changes nothing that the report watches.
    scheduleReport();
}

void MessageAnnouncer::scheduleReport()
{
    if (m_reportPending)
        return;
    m_reportPending = true;
    // One report when the procedure that changed the window has finished, or
    // has started its timed wait: the message is then complete.
    QTimer::singleShot(0, this, &MessageAnnouncer::report);
}

void MessageAnnouncer::report()
{
    m_reportPending = false;
    const QString message = shownMessage();
    const bool listFilled = std::exchange(m_listFilled, false);

    for (PictureBox* lamp : {m_window.Picture1, m_window.Picture2})
        lamp->setAccessibleDescription(shownIn(lamp, &m_window) ? message : QString());

    QString said = message == aboutText() ? aboutSpokenText() : message;
    if (said.isEmpty())
        said = m_pendingNotice;
    m_pendingNotice.clear();
    if (said.isEmpty() && !m_shown)
        return;

    QStringList lines;
    if (!said.isEmpty()) {
        lines.append(said);
        // The search that has just filled the list found entries, a summary
        // or a single one: they wait there. Said once: the details that
        // DETTAGLI shows come to a user who took that way already, and in
        // the list itself the way there would only be in the way.
        const QString route = routeToResults();
        if (listFilled && shownIn(m_window.Picture2, &m_window) && !route.isEmpty())
            lines.append(route);
    }
    m_shown = !lines.isEmpty();
    m_notification->present(announcementText(lines));
    if (m_shown) {
        for (const auto& channel : m_channels)
            channel->announce(lines);
    }
    emit announced(lines);
}

} // namespace ui
