// The result list `Combo1`: an editable combo box whose drop-down list the
// keyboard can leave. Tab or Shift+Tab in the open list takes the entry it
// points at, closes the list and goes on to the next or previous control, as
// a desktop's own drop-down lists do; Qt's list would keep the focus. The
// open list also closes when its entries are cleared, so the timed reset
// leaves no empty list standing open. A screen reader hears the entry that
// the list opens on.
#pragma once

#include <QComboBox>

class ResultList final : public QComboBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultList)

public:
    explicit ResultList(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeWhenEmpty();
    void reportHighlightedEntry();
};
