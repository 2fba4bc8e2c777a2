#include "ui/ScreenReader.h"

#include "ui/PictureBox.h"
#include "ui/frmCAP_PREF.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <initializer_list>

namespace {

ui::ScreenReader* readerOf(const QWidget* window)
{
    return window->findChild<ui::ScreenReader*>(QString(), Qt::FindDirectChildrenOnly);
}

// The window as a screen reader sees it: a window whose children are its
// controls without the coloured labels that only decorate it, followed by
// the notification that carries the window's messages.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window)
    {
    }

    int childCount() const override { return int(children().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QObject*> all = children();
        if (index < 0 || index >= all.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(all.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? int(children().indexOf(child->object())) : -1;
    }

private:
    QList<QObject*> children() const
    {
        QList<QObject*> result;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child && !child->isWindow() && !child->property(ui::kDecorativeProperty).toBool())
                result.append(child);
        }
        if (ui::ScreenReader* reader = readerOf(widget()))
            result.append(reader);
        return result;
    }
};

// The messages of the window as one notification, placed over the message area.
class AnnouncementAccessible final : public QAccessibleObject {
public:
    explicit AnnouncementAccessible(ui::ScreenReader* reader)
        : QAccessibleObject(reader)
    {
    }

    QAccessible::Role role() const override { return QAccessible::Notification; }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? reader()->announcement() : QString();
    }

    QAccessible::State state() const override
    {
        QAccessible::State result;
        result.invisible = reader()->announcement().isEmpty();
        return result;
    }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(reader()->window()); }

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QRect rect() const override
    {
        const auto* window = static_cast<const frmCAP_PREF*>(reader()->window());
        const QWidget* area = window->Text1;
        return QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
    }

private:
    ui::ScreenReader* reader() const { return static_cast<ui::ScreenReader*>(object()); }
};

QAccessibleInterface* accessibleFor(const QString& className, QObject* object)
{
    if (className == QLatin1String(ui::ScreenReader::staticMetaObject.className()))
        return new AnnouncementAccessible(static_cast<ui::ScreenReader*>(object));
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String(frmCAP_PREF::staticMetaObject.className()))
        return new WindowAccessible(widget);
    // Qt knows a picture box only as a frame; it shows a picture.
    if (className == QLatin1String(PictureBox::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    return nullptr;
}

void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleFor);
        return true;
    }();
    Q_UNUSED(installed);
}

bool shownIn(const QWidget* widget, const QWidget* window)
{
    return widget && widget->isVisibleTo(window);
}

} // namespace

namespace ui {

ScreenReader::ScreenReader(frmCAP_PREF& window)
    : QObject(&window)
    , m_window(window)
{
    installAccessibleFactory();
    nameControls();
    hideDecorations();
    watchMessageArea();
}

QWidget* ScreenReader::window() const
{
    return &m_window;
}

void ScreenReader::nameControls()
{
    // The lamps speak only through their colour; these names say what it means.
    m_window.Picture1->setAccessibleName(QStringLiteral("esito: nessun risultato"));
    m_window.Picture2->setAccessibleName(QStringLiteral("esito: risultati trovati"));
    m_window.Picture5->setAccessibleName(QStringLiteral("tarvosil 2"));
    m_window.Combo1->lineEdit()->setAccessibleName(QStringLiteral("Risultato scelto"));
    m_window.Combo1->view()->setAccessibleName(QStringLiteral("Elenco dei risultati"));
}

void ScreenReader::hideDecorations()
{
    // The plain coloured bars and blocks; the labels with a caption stay.
    const auto mark = [](QLabel* label) {
        if (label && label->text().isEmpty())
            label->setProperty(kDecorativeProperty, true);
    };
    std::for_each(m_window.Label2.begin(), m_window.Label2.end(), mark);
    std::for_each(m_window.Labelpref.begin(), m_window.Labelpref.end(), mark);
}

void ScreenReader::watchMessageArea()
{
    // Every outcome writes Text1 or lights a lamp, and lighting one starts
    // with pic_off, so a lamp that was lit goes out and on again: a detail
    // line, which only Label3 shows, always comes with a Show of the green lamp.
    connect(m_window.Text1, &QPlainTextEdit::textChanged, this, &ScreenReader::scheduleReport);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_window.Text1, m_window.Label3, m_window.Picture1, m_window.Picture2})
        widget->installEventFilter(this);
}

bool ScreenReader::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        scheduleReport();
    return QObject::eventFilter(watched, event);
}

QString ScreenReader::shownMessage() const
{
    // Text1 covers Label3 wherever both are visible.
    if (shownIn(m_window.Text1, &m_window))
        return m_window.Text1->toPlainText();
    if (shownIn(m_window.Label3, &m_window))
        return m_window.Label3->text();
    return {};
}

void ScreenReader::scheduleReport()
{
    if (m_reportPending)
        return;
    m_reportPending = true;
    // One report when the procedure that changed the window has finished, or
    // has started its timed wait: the message is then complete.
    QTimer::singleShot(0, this, &ScreenReader::report);
}

void ScreenReader::report()
{
    m_reportPending = false;
    const QString message = shownMessage();

    for (PictureBox* lamp : {m_window.Picture1, m_window.Picture2})
        lamp->setAccessibleDescription(shownIn(lamp, &m_window) ? message : QString());

    const bool wasShown = !m_announcement.isEmpty();
    m_announcement = message;
    if (message.isEmpty() && !wasShown)
        return;
    // Shown again for the same message too: the same search twice is news twice.
    QAccessibleEvent event(this, message.isEmpty() ? QAccessible::ObjectHide : QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

} // namespace ui
