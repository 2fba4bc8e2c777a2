#include "ui/ResultList.h"

#include <QAbstractItemView>
#include <QKeyEvent>

ResultList::ResultList(QWidget* parent)
    : QComboBox(parent)
{
    view()->installEventFilter(this);
    connect(model(), &QAbstractItemModel::modelReset, this, &ResultList::closeWhenEmpty);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &ResultList::closeWhenEmpty);
}

bool ResultList::eventFilter(QObject* watched, QEvent* event)
{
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
