// The window's event handlers and what binds them to their events. Each runs
// inside ui::guarded, so an error ends the program instead of crossing Qt's
// event loop.
#include "ui/frmCAP_PREF.h"

#include "lookup/DetailLine.h"
#include "lookup/FormerPlaces.h"
#include "state/Module1.h"
#include "ui/CommandButton.h"
#include "ui/FatalError.h"
#include "ui/FixedTexts.h"

#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <utility>

#include <algorithm>

void frmCAP_PREF::bindEvents()
{
    for (std::int16_t index = 1; index <= 3; ++index)
        txtfields[index]->installEventFilter(this);

    const auto bindClick = [this](CommandButton* button, void (frmCAP_PREF::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { ui::guarded([this, handler] { (this->*handler)(); }); });
    };
    bindClick(Command1, &frmCAP_PREF::Command1_Click);
    bindClick(Command2, &frmCAP_PREF::Command2_Click);
    bindClick(Command3, &frmCAP_PREF::Command3_Click);
    bindClick(Command4, &frmCAP_PREF::Command4_Click);
    bindClick(Command5, &frmCAP_PREF::Command5_Click);
    bindClick(Command6, &frmCAP_PREF::Command6_Click);
    bindClick(Command7, &frmCAP_PREF::Command7_Click);
    bindClick(Commandesci, &frmCAP_PREF::Commandesci_Click);
}

bool frmCAP_PREF::eventFilter(QObject* watched, QEvent* event)
{
    const std::int16_t index = fieldIndex(watched);
    if (index == 0)
        return QWidget::eventFilter(watched, event);

    // A handler may wait, and the program may end, before it returns.
    const QPointer<frmCAP_PREF> window(this);
    const QPointer<QObject> field(watched);
    // Nothing reaches the field before the focus handler of its visit.
    if (m_visitedField != 0
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonDblClick)) {
        endFieldVisit();
        if (!window || !field)
            return true;
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (goesToResultList(*static_cast<QKeyEvent*>(event)))
            return true;
        // Keys that type a character; the field then handles the key as usual.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) {
            auto KeyAscii = static_cast<std::int16_t>(text.front().unicode());
            ui::guarded([&] { txtFields_KeyPress(index, KeyAscii); });
        }
        bool copied = false;
        if (window && field)
            ui::guarded([&] { copied = copiesDetails(*static_cast<QKeyEvent*>(event), *txtfields[index]); });
        if (copied)
            return true;
        break;
    }
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Neither a context menu closing nor the return from another
        // application is a new visit to the field: the text stays.
        const bool back
            = reason == Qt::PopupFocusReason || (reason == Qt::ActiveWindowFocusReason && m_deactivatedField == index);
        m_deactivatedField = 0;
        if (back)
            break;
        m_visitedField = index;
        // Qt tells a screen reader of the focus only after this event. Were
        // the field emptied first, Orca would take its moving caret for the
        // focus arriving there and name nothing. So the visit that Tab or a
        // click makes is handled at the end of that key or click, before
        // anything else reaches the window; any other runs at once.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
            QTimer::singleShot(0, this, &frmCAP_PREF::endFieldVisit);
        else
            endFieldVisit();
        break;
    }
    case QEvent::FocusOut:
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
            m_deactivatedField = index;
        break;
    default:
        break;
    }
    if (!window || !field)
        return true;
    return QWidget::eventFilter(watched, event);
}

bool frmCAP_PREF::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab from every control end here.
    const bool moved = QWidget::focusNextPrevChild(next);
    endFieldVisit();
    return moved;
}

void frmCAP_PREF::endFieldVisit()
{
    const std::int16_t index = std::exchange(m_visitedField, std::int16_t{0});
    if (index == 0)
        return;
    emit aboutToClear();
    ui::guarded([&] { txtFields_GotFocus(index); });
}

bool frmCAP_PREF::goesToResultList(const QKeyEvent& key)
{
    // Tab and Shift+Tab reach the list only through another field, whose first
    // visit empties it. Down in a field did nothing before, so this road takes
    // nothing away; from the open list, Tab goes on to DETTAGLI.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() != Qt::Key_Down || (modifiers != Qt::NoModifier && modifiers != Qt::AltModifier))
        return false;
    if (Combo1->count() == 0)
        return false;
    Combo1->setFocus(Qt::OtherFocusReason);
    Combo1->showPopup();
    return true;
}

bool frmCAP_PREF::copiesDetails(const QKeyEvent& key, const QLineEdit& field)
{
    // A selection in the field is the field's to copy, as it always was.
    if (!key.matches(QKeySequence::Copy) || field.hasSelectedText())
        return false;
    // With no detail line to see, the key does what it did: nothing.
    const std::optional<QString> line = shownDetailLine();
    if (!line)
        return false;
    QGuiApplication::clipboard()->setText(lookup::copiedLine(*line));
    return true;
}

std::optional<QString> frmCAP_PREF::shownDetailLine() const
{
    if (Label3->text().isEmpty())
        return std::nullopt;
    // A note and a detail line too long for the label are shown by the text
    // face, with the line alone kept in the hidden label.
    if (!Text1->isHidden())
        return Label3->isHidden() && !m_note.isEmpty()
                       && Text1->toPlainText() == lookup::withNote(m_note, Label3->text())
                   ? std::optional<QString>(Label3->text())
                   : std::nullopt;
    if (Label3->isHidden())
        return std::nullopt;
    // The label: what is selected of its line, or the whole line; never the note above it.
    const QString shown = Label3->text();
    if (m_note.isEmpty() || !shown.startsWith(lookup::withNote(m_note, QString())))
        return Label3->hasSelectedText() ? Label3->selectedText() : shown;
    const qsizetype lineStart = m_note.size() + 1;
    if (Label3->hasSelectedText()) {
        const QString selected = Label3->selectedText();
        const qsizetype inNote = std::max<qsizetype>(0, lineStart - Label3->selectionStart());
        if (inNote < selected.size())
            return selected.mid(inNote);
    }
    return shown.mid(lineStart);
}

void frmCAP_PREF::Form_Load()
{
    pic_off();
}

void frmCAP_PREF::txtFields_GotFocus(std::int16_t /*Index*/)
{
    pic_off();
    pulisci();
}

void frmCAP_PREF::txtFields_KeyPress(std::int16_t Index, std::int16_t& KeyAscii)
{
    if (KeyAscii != 13)
        return;
    if (Index == 1)
        ceRca1();
    if (Index == 2)
        cerCa2();
    if (Index == 3)
        cercA3();
}

void frmCAP_PREF::Command1_Click()
{
    Text1->setPlainText(ui::aboutText());
    Label3->setVisible(false);
    Text1->setVisible(true);
    pic_off();
}

void frmCAP_PREF::Command2_Click()
{
    Label3->setVisible(false);
    Text1->setVisible(true);
    Text1->setPlainText(ui::helpText());
    pic_off();
}

void frmCAP_PREF::Command3_Click()
{
    ceRca1();
}

void frmCAP_PREF::Command4_Click()
{
    cerCa2();
}

void frmCAP_PREF::Command5_Click()
{
    cercA3();
}

void frmCAP_PREF::Command6_Click()
{
    if (Combo1->currentText().isEmpty()) {
        Text1->setPlainText(QStringLiteral("Inserisci il comune!"));
        non_trovato();
    } else {
        Module1::num_risultati = 1;
        dettagli();
    }
}

void frmCAP_PREF::Command7_Click()
{
    pic_off();
    pulisci();
}

void frmCAP_PREF::Commandesci_Click()
{
    // Unloads the window; the program ends with its last window.
    close();
}
