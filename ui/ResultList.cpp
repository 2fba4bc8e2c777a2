#include "ui/ResultList.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QKeyEvent>
#include <QTimer>

ResultList::ResultList(QWidget* parent)
    : QComboBox(parent)
{
    view()->installEventFilter(this);
    connect(model(), &QAbstractItemModel::modelReset, this, &ResultList::closeWhenEmpty);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &ResultList::closeWhenEmpty);
}

bool ResultList::eventFilter(QObject* watched, QEvent* event)
{
    // After the focus event that Qt sends for the list itself.
    if (watched == view() && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, this, &ResultList::reportHighlightedEntry);
    if (watched != view() || event->type() != QEvent::KeyPress)
        return QComboBox::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    const bool backward = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && !forward);
    if (!forward && !backward)
        return QComboBox::eventFilter(watched, event);

    const QModelIndex pointed = view()->currentIndex();
    hidePopup();
    if (pointed.isValid())
        setCurrentIndex(pointed.row());
    // The list has handed the focus back to the combo box; from there the
    // window's tab order goes on.
    focusNextPrevChild(forward);
    return true;
}

void ResultList::closeWhenEmpty()
{
    if (count() == 0)
        hidePopup();
}

void ResultList::reportHighlightedEntry()
{
    // Qt tells of the highlighted entry when the highlight moves, which the
    // opening list does before it has the focus; then it tells of the list
    // getting the focus, and a screen reader says "list" and no entry.
    const QModelIndex highlighted = view()->currentIndex();
    if (!view()->hasFocus() || !highlighted.isValid())
        return;
    QAccessibleEvent focus(view(), QAccessible::Focus);
    // The list's entries are its accessible children, row by row.
    focus.setChild(highlighted.row());
    QAccessible::updateAccessibility(&focus);
}
