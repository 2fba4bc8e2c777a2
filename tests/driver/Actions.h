// What a person does to the window, as a list drawn from a seed. Drawing an
// action never looks at the window: the same seed gives the same list on every
// run, and what an action finds when it is done (which entry a pick reaches,
// where the focus is) is decided only when it is done.
#pragma once

#include "tests/driver/Random.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace driver {

enum class ActionKind {
    Type, // text typed key by key where the keyboard focus is
    Search, // into a field, a text, then Enter or the row's RICERCA
    Paste, // text put on the clipboard, then Ctrl+V
    Key, // one key, with its modifiers
    Burst, // a held key: many auto-repeats, posted at once
    Click, // left click on a control, at a point inside it
    DoubleClick, // the same, twice quickly
    RightClick, // the context menu of whatever is there
    ClickAnywhere, // left click anywhere in the window
    OpenList, // click on the arrow of the result list
    PickFromList, // click on an entry of the open list
    ClickInPopup, // click anywhere in an open list or menu
    Deactivate, // another window takes the keyboard
    Reactivate, // the window takes it back
    Minimise,
    Restore,
    Pause, // a short moment without doing anything
    WaitOutReset, // long enough for a timed message to clear itself
    Esci, // the "Esci" button, which ends the program
    CloseBox, // the window's close box
};

struct Action {
    ActionKind kind = ActionKind::Pause;
    QString text; // Type, Search, Paste; the key's text for Key and Burst
    int key = 0; // Key, Burst: a Qt::Key; Search: Qt::Key_Return, or 0 for RICERCA
    int modifiers = 0; // Key, Burst: Qt::KeyboardModifiers
    int count = 0; // Burst: how many repeats
    QString control; // Click, DoubleClick, RightClick, Search: the control's name
    double x = 0.5; // where, as fractions of the target's width and height
    double y = 0.5;
    std::uint64_t pick = 0; // PickFromList: which entry, modulo the entries there are
    bool activateFirst = false; // a click that a desktop would let activate the window
    int milliseconds = 0; // Pause, WaitOutReset

    QString describe() const;
};

// What the typed texts are made of: names, CAPs and prefixes of the gazetteer.
struct Vocabulary {
    QStringList names;
    QStringList caps;
    QStringList prefixes;
};

// Reads the vocabulary from the gazetteer at `path`, opened read-only.
Vocabulary readVocabulary(const QString& path, QString* error);

class ActionGenerator {
public:
    ActionGenerator(std::uint64_t seed, Vocabulary vocabulary);

    Action next();

    // The action that ends a run: "Esci" or the close box.
    Action ending();

private:
    QString text();
    QString searchText(int field);
    QString word(const QStringList& words);
    Action key();
    Action burst(bool held);
    Action click(ActionKind kind);

    Random m_random;
    Vocabulary m_vocabulary;
};

} // namespace driver
