#include "ui/accessibility/AccessibleWindow.h"

#include "ui/CommandButton.h"
#include "ui/PictureBox.h"
#include "ui/ResultList.h"
#include "ui/accessibility/AnnouncementChannels.h"
#include "ui/accessibility/MessageAnnouncer.h"
#include "ui/frmCAP_PREF.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace {

// The window without the coloured labels that only decorate it.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window)
    {
    }

    int childCount() const override { return int(children().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> all = children();
        return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all.at(index)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? int(children().indexOf(child->object())) : -1;
    }

private:
    QList<QWidget*> children() const
    {
        QList<QWidget*> result = widget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        result.removeIf([](const QWidget* child) {
            return child->isWindow() || child->property(ui::kDecorativeProperty).toBool();
        });
        return result;
    }
};

// On Linux Qt names an editable combo box after its text, so a filled list
// would be heard as its chosen entry and never as "Risultati". This view
// keeps the widget's own name, gives the text as the value and has Qt's
// views of the drop-down list and the text field as its parts, as Qt's
// combo box has them.
class ResultListAccessible final : public QAccessibleWidget {
public:
    explicit ResultListAccessible(ResultList* list)
        : QAccessibleWidget(list, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return list()->currentText();
        // What opens the list, as Qt's combo box tells it.
        if (kind == QAccessible::Accelerator)
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override { return int(parts().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const auto all = parts();
        return index >= 0 && index < int(all.size()) ? QAccessible::queryAccessibleInterface(all[index]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto all = parts();
        const auto found = child ? std::find(all.begin(), all.end(), child->object()) : all.end();
        return found == all.end() ? -1 : int(found - all.begin());
    }

private:
    ResultList* list() const { return static_cast<ResultList*>(object()); }
    std::array<QObject*, 2> parts() const { return {list()->view(), list()->lineEdit()}; }
};

// Orca says an editable combo box's value as the text of its text field,
// and, while that is empty, as the field's name: so the name says that
// nothing is chosen, rather than standing for a chosen entry.
void nameChosenResult(QComboBox& list)
{
    QLineEdit* chosen = list.lineEdit();
    const char* name = "Risultato scelto";
    if (chosen->text().isEmpty())
        name = list.count() == 0 ? "Nessun risultato" : "Nessun risultato scelto";
    chosen->setAccessibleName(QString::fromUtf8(name));
}

QAccessibleInterface* accessibleFor(const QString& className, QObject* object)
{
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
    if (className == QLatin1String(ui::MessageNotification::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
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

void makeAccessible(frmCAP_PREF& window)
{
    // The three fields share one caption style and the three search buttons
    // one caption: these names tell them apart. Each button's name starts
    // with its caption, so "press RICERCA" is heard as it is seen. The lamps
    // speak only through their colour; their names say what it means. The
    // caption of the list's bar names the list (a relation that screen
    // readers follow), without the blanks that place it on the bar. Label3
    // has no name of its own: a screen reader reads the detail line it shows.
    const std::initializer_list<std::pair<QWidget*, const char*>> names{
        {window.txtfields[1], "Comune"},
        {window.txtfields[2], "CAP"},
        {window.txtfields[3], "Prefisso"},
        {window.Command3, "RICERCA comune"},
        {window.Command4, "RICERCA CAP"},
        {window.Command5, "RICERCA prefisso"},
        {window.Combo1, "Risultati"},
        {window.Labelpref[6], "Risultati"},
        {window.Combo1->view(), "Elenco dei risultati"},
        {window.Command6, "DETTAGLI"},
        {window.Text1, "Messaggi"},
        {window.Picture1, "esito: nessun risultato"},
        {window.Picture2, "esito: risultati trovati"},
        {window.Picture5, "tarvosil 2"},
        {window.Command7, "Azzera"},
        {window.Command1, "About: informazioni sul programma"},
        {window.Command2, "Aiuto"},
        {window.Commandesci, "Esci"},
    };
    for (const auto& [widget, name] : names)
        widget->setAccessibleName(QString::fromUtf8(name));
    // No mnemonic: nothing shows.
    window.Labelpref[6]->setBuddy(window.Combo1);

    QComboBox& list = *window.Combo1;
    const auto nameChosen = [&list] { nameChosenResult(list); };
    QObject::connect(list.lineEdit(), &QLineEdit::textChanged, &list, nameChosen);
    QObject::connect(list.model(), &QAbstractItemModel::rowsInserted, &list, nameChosen);
    QObject::connect(list.model(), &QAbstractItemModel::rowsRemoved, &list, nameChosen);
    QObject::connect(list.model(), &QAbstractItemModel::modelReset, &list, nameChosen);
    nameChosen();

    // The plain coloured bars and blocks; the labels with a caption stay.
    const auto mark = [](QLabel* label) {
        if (label && label->text().isEmpty())
            label->setProperty(kDecorativeProperty, true);
    };
    std::for_each(window.Label2.begin(), window.Label2.end(), mark);
    std::for_each(window.Labelpref.begin(), window.Labelpref.end(), mark);

    auto* announcer = new MessageAnnouncer(window);
    for (auto& channel : platformAnnouncementChannels(window))
        announcer->addChannel(std::move(channel));
}

} // namespace ui
