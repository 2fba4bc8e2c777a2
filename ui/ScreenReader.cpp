#include "ui/ScreenReader.h"

#include "ui/CommandButton.h"
#include "ui/FixedTexts.h"
#include "ui/PictureBox.h"
#include "ui/ResultList.h"
#include "ui/frmCAP_PREF.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QKeySequence>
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

// The messages of the window as one notification, placed over the message
// area. It has no name of its own: its lines carry what it says.
class AnnouncementAccessible final : public QAccessibleObject {
public:
    explicit AnnouncementAccessible(ui::ScreenReader* reader)
        : QAccessibleObject(reader)
    {
    }

    QAccessible::Role role() const override { return QAccessible::Notification; }

    QString text(QAccessible::Text) const override { return QString(); }

    QAccessible::State state() const override
    {
        QAccessible::State result;
        result.invisible = reader()->announcement().isEmpty();
        return result;
    }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(reader()->window()); }

    int childCount() const override { return int(reader()->lines().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const auto& lines = reader()->lines();
        if (index < 0 || index >= int(lines.size()))
            return nullptr;
        return QAccessible::queryAccessibleInterface(lines.at(std::size_t(index)));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto& lines = reader()->lines();
        const auto found = child ? std::find(lines.begin(), lines.end(), child->object()) : lines.end();
        return found == lines.end() ? -1 : int(found - lines.begin());
    }

    QRect rect() const override
    {
        const auto* window = static_cast<const frmCAP_PREF*>(reader()->window());
        const QWidget* area = window->Text1;
        return QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
    }

private:
    ui::ScreenReader* reader() const { return static_cast<ui::ScreenReader*>(object()); }
};

// One line of the notification: a static text named by its text, shown while
// it has one.
class AnnouncementLineAccessible final : public QAccessibleObject {
public:
    explicit AnnouncementLineAccessible(ui::AnnouncementLine* line)
        : QAccessibleObject(line)
    {
    }

    QAccessible::Role role() const override { return QAccessible::StaticText; }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? line()->text() : QString();
    }

    QAccessible::State state() const override
    {
        QAccessible::State result;
        result.invisible = line()->text().isEmpty();
        result.readOnly = true;
        return result;
    }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(line()->parent()); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QRect rect() const override { return parent()->rect(); }

private:
    ui::AnnouncementLine* line() const { return static_cast<ui::AnnouncementLine*>(object()); }
};

// The result list keeps its name. On Linux Qt names an editable combo box
// after its text, so a filled list would be heard as its chosen entry and
// "Risultati" never; the entry is its value. Otherwise as Qt's own combo box:
// the drop-down list and the text field as children, and opening the list as
// its action.
class ResultListAccessible final : public QAccessibleWidget {
public:
    explicit ResultListAccessible(ResultList* list)
        : QAccessibleWidget(list, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Value:
            return list()->currentText();
        case QAccessible::Accelerator:
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    int childCount() const override { return 2; }

    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(list()->view());
        if (index == 1)
            return QAccessible::queryAccessibleInterface(list()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == list()->view())
            return 0;
        if (child->object() == list()->lineEdit())
            return 1;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QWidget* field = list()->lineEdit();
        return QRect(field->mapToGlobal(QPoint(0, 0)), field->size()).contains(x, y) ? child(1) : nullptr;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString& actionName) override
    {
        if (actionName != showMenuAction() && actionName != pressAction())
            return;
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    ResultList* list() const { return static_cast<ResultList*>(object()); }
};

QAccessibleInterface* accessibleFor(const QString& className, QObject* object)
{
    if (className == QLatin1String(ui::ScreenReader::staticMetaObject.className()))
        return new AnnouncementAccessible(static_cast<ui::ScreenReader*>(object));
    if (className == QLatin1String(ui::AnnouncementLine::staticMetaObject.className()))
        return new AnnouncementLineAccessible(static_cast<ui::AnnouncementLine*>(object));
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String(frmCAP_PREF::staticMetaObject.className()))
        return new WindowAccessible(widget);
    // Qt knows a picture box only as a frame; it shows a picture.
    if (className == QLatin1String(PictureBox::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (className == QLatin1String(ResultList::staticMetaObject.className()))
        return new ResultListAccessible(static_cast<ResultList*>(widget));
    return nullptr;
}

bool shownIn(const QWidget* widget, const QWidget* window)
{
    return widget && widget->isVisibleTo(window);
}

} // namespace

namespace ui {

void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleFor);
        return true;
    }();
    Q_UNUSED(installed);
}

AnnouncementLine::AnnouncementLine(QObject* parent)
    : QObject(parent)
{
}

void AnnouncementLine::setText(const QString& text)
{
    if (text == m_text)
        return;
    const bool wasShown = !m_text.isEmpty();
    m_text = text;
    // A screen reader may keep a name it has read until it hears of a change.
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    if (wasShown != !text.isEmpty()) {
        QAccessibleEvent shown(this, text.isEmpty() ? QAccessible::ObjectHide : QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

ScreenReader::ScreenReader(frmCAP_PREF& window)
    : QObject(&window)
    , m_window(window)
{
    installAccessibleFactory();
    for (AnnouncementLine*& line : m_lines)
        line = new AnnouncementLine(this);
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
    m_window.Combo1->setAccessibleDescription(QString::fromUtf8(kResultListRoute));
    // The caption on the bar under the list is the list's label (a relation
    // that screen readers follow); it has no mnemonic, so nothing shows.
    m_window.Labelpref[6]->setBuddy(m_window.Combo1);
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

bool ScreenReader::summaryShown() const
{
    // The one situation with the text face and the green lamp.
    return shownIn(m_window.Text1, &m_window) && shownIn(m_window.Picture2, &m_window);
}

void ScreenReader::windowClearing()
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

    QString said = message == aboutText() ? aboutSpokenText() : message;
    if (said.isEmpty())
        said = m_pendingNotice;
    m_pendingNotice.clear();

    const bool wasShown = !m_announcement.isEmpty();
    m_announcement = said;
    if (said.isEmpty() && !wasShown)
        return;
    m_lines[0]->setText(said);
    m_lines[1]->setText(summaryShown() ? QString::fromUtf8(kResultListRoute) : QString());
    // Shown again for the same message too: the same search twice is news twice.
    QAccessibleEvent event(this, said.isEmpty() ? QAccessible::ObjectHide : QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);

    QStringList shownLines;
    for (const AnnouncementLine* line : m_lines) {
        if (!line->text().isEmpty())
            shownLines.append(line->text());
    }
    emit notified(shownLines);
}

} // namespace ui
