/*
 * Builds the random actions the driver performs and the one-line text each is printed as.
 * ActionGenerator::next draws a kind from a weighted table, then fills only the fields that kind
 * uses (text, control, key, click position, count, pick, milliseconds) from further weighted
 * tables and from a Vocabulary of names, CAPs and prefixes that readVocabulary reads from the
 * gazetteer database. Every choice comes from the one Random built from the seed at construction.
 * Text for typing and searching mixes real gazetteer values with wildcards, cut pieces, hostile
 * characters and overlong strings. Action::describe escapes every character that is not printable
 * ASCII, so a printed action shows exactly what was sent.
 */
#include "tests/driver/Actions.h"

#include <QKeySequence>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace driver {

namespace {

// One entry of the action table; its chance is its weight over the sum of all weights.
struct Weighted {
    ActionKind kind;
    int weight;
};

// Weights out of their sum: common things often, rare things (a held key, the
// program's end) now and then, so that long sequences mix all of them.
constexpr std::array kActionWeights{
    Weighted{ActionKind::Type, 100},         Weighted{ActionKind::Paste, 30},
    Weighted{ActionKind::Search, 130},       Weighted{ActionKind::Key, 220},
    Weighted{ActionKind::Burst, 24},         Weighted{ActionKind::Click, 230},
    Weighted{ActionKind::DoubleClick, 15},   Weighted{ActionKind::RightClick, 10},
    Weighted{ActionKind::ClickAnywhere, 50}, Weighted{ActionKind::OpenList, 30},
    Weighted{ActionKind::PickFromList, 40},  Weighted{ActionKind::ClickInPopup, 15},
    Weighted{ActionKind::Deactivate, 15},    Weighted{ActionKind::Reactivate, 15},
    Weighted{ActionKind::Minimise, 6},       Weighted{ActionKind::Restore, 6},
    Weighted{ActionKind::Pause, 60},         Weighted{ActionKind::WaitOutReset, 3},
    Weighted{ActionKind::Esci, 1},           Weighted{ActionKind::CloseBox, 1},
};

// A control name for the click kinds; the weight is relative to the other controls.
struct WeightedControl {
    const char* name;
    int weight;
};

// Every control of the window; "Esci" has an action of its own.
constexpr std::array kControls{
    WeightedControl{"txtfields(1)", 8},  WeightedControl{"txtfields(2)", 5},  WeightedControl{"txtfields(3)", 5},
    WeightedControl{"Command3", 8},      WeightedControl{"Command4", 5},      WeightedControl{"Command5", 5},
    WeightedControl{"Command6", 8},      WeightedControl{"Command7", 5},      WeightedControl{"Command1", 5},
    WeightedControl{"Command2", 5},      WeightedControl{"Combo1", 5},        WeightedControl{"Text1", 3},
    WeightedControl{"Label3", 1},        WeightedControl{"Picture1", 1},      WeightedControl{"Picture2", 1},
    WeightedControl{"Picture5", 1},      WeightedControl{"Label2(0)", 1},     WeightedControl{"Label2(1)", 1},
    WeightedControl{"Label2(2)", 1},     WeightedControl{"Label2(3)", 1},     WeightedControl{"Label2(4)", 1},
    WeightedControl{"Label2(5)", 1},     WeightedControl{"Labelpref(0)", 1},  WeightedControl{"Labelpref(1)", 1},
    WeightedControl{"Labelpref(3)", 1},  WeightedControl{"Labelpref(4)", 1},  WeightedControl{"Labelpref(6)", 1},
    WeightedControl{"Labelpref(20)", 1}, WeightedControl{"Labelpref(25)", 1},
};

// A key with its modifiers and the character its key event carries, so the driver can post the
// same text a real keyboard would.
struct KeyStroke {
    int key;
    int modifiers;
    const char* text; // UTF-8, as the keyboard would give it
    int weight;
};

// Modifiers are kept as plain ints so the tables stay constexpr and can combine them, as kCtrl |
// kShift does.
constexpr int kShift = Qt::ShiftModifier;
constexpr int kCtrl = Qt::ControlModifier;
constexpr int kAlt = Qt::AltModifier;

// The same key can appear more than once with different modifiers, as Down and Alt+Down do. The
// weights sum to 197, so plain Return, at 40, is drawn about one time in five.
constexpr std::array kKeys{
    KeyStroke{Qt::Key_Return, 0, "\r", 40},
    KeyStroke{Qt::Key_Enter, 0, "\r", 6},
    KeyStroke{Qt::Key_Space, 0, " ", 20},
    KeyStroke{Qt::Key_Tab, 0, "\t", 30},
    KeyStroke{Qt::Key_Backtab, kShift, "", 20},
    KeyStroke{Qt::Key_Escape, 0, "\x1b", 12},
    KeyStroke{Qt::Key_Backspace, 0, "\b", 8},
    KeyStroke{Qt::Key_Delete, 0, "\x7f", 4},
    KeyStroke{Qt::Key_Left, 0, "", 3},
    KeyStroke{Qt::Key_Right, 0, "", 3},
    KeyStroke{Qt::Key_Up, 0, "", 5},
    KeyStroke{Qt::Key_Down, 0, "", 8},
    KeyStroke{Qt::Key_Home, 0, "", 2},
    KeyStroke{Qt::Key_End, 0, "", 2},
    KeyStroke{Qt::Key_PageUp, 0, "", 2},
    KeyStroke{Qt::Key_PageDown, 0, "", 2},
    KeyStroke{Qt::Key_F4, 0, "", 4},
    KeyStroke{Qt::Key_Down, kAlt, "", 4},
    KeyStroke{Qt::Key_A, kCtrl, "\x01", 3},
    KeyStroke{Qt::Key_C, kCtrl, "\x03", 2},
    KeyStroke{Qt::Key_X, kCtrl, "\x18", 2},
    KeyStroke{Qt::Key_V, kCtrl, "\x16", 3},
    KeyStroke{Qt::Key_Z, kCtrl, "\x1a", 2},
    KeyStroke{Qt::Key_Z, kCtrl | kShift, "\x1a", 1},
    KeyStroke{Qt::Key_Home, kShift, "", 1},
    KeyStroke{Qt::Key_Return, kCtrl, "\r", 2},
    KeyStroke{Qt::Key_Return, kShift, "\r", 2},
    KeyStroke{Qt::Key_Menu, 0, "", 2},
    KeyStroke{Qt::Key_F1, 0, "", 1},
    KeyStroke{Qt::Key_M, kCtrl, "\r", 1},
};

// Pieces that have broken programs before: quoting and LIKE characters, SQL
// comment marks, control characters, bidirectional marks, characters outside
// the Basic Multilingual Plane, combining and case-changing letters.
constexpr std::array kHostile{
    "'",          "\"",         "%",       "_",      "\\",     ";",      "--",     "/*",     "*/",     "''",
    "\x01",       "\x1f",       "\x7f",    "\t",     "\r",     "\n",     "\u200f", "\u202e", "\u061c", "\u200b",
    "\U0001F600", "\U00020000", "e\u0301", "\u00a0", "\u00df", "\u0130", "\ufb01", "\ufeff", "\uffff", "*",
    "?",          "#",          "[",       "]",      "[!a]",   "[a-z]",  "?*",     " ",      "à",      "È",
};

// Draws left evenly below the weight total and walks the table, subtracting each weight until left
// falls inside an entry. With weights {3, 5}, left 0 to 2 gives the first entry and 3 to 7 the
// second. An entry of weight zero is never returned.
template <typename Table> const auto& pickWeighted(Random& random, const Table& table)
{
    int total = 0;
    for (const auto& entry : table)
        total += entry.weight;
    auto left = static_cast<int>(random.below(static_cast<std::uint64_t>(total)));
    for (const auto& entry : table) {
        if (left < entry.weight)
            return entry;
        left -= entry.weight;
    }
    return table.back();
}

// The names are what describe prints; Burst prints as "hold". Any value outside the enumeration
// prints as "?".
QString kindName(ActionKind kind)
{
    switch (kind) {
    case ActionKind::Type:
        return QStringLiteral("type");
    case ActionKind::Search:
        return QStringLiteral("search");
    case ActionKind::Paste:
        return QStringLiteral("paste");
    case ActionKind::Key:
        return QStringLiteral("key");
    case ActionKind::Burst:
        return QStringLiteral("hold");
    case ActionKind::Click:
        return QStringLiteral("click");
    case ActionKind::DoubleClick:
        return QStringLiteral("double-click");
    case ActionKind::RightClick:
        return QStringLiteral("right-click");
    case ActionKind::ClickAnywhere:
        return QStringLiteral("click-window");
    case ActionKind::OpenList:
        return QStringLiteral("open-list");
    case ActionKind::PickFromList:
        return QStringLiteral("pick-from-list");
    case ActionKind::ClickInPopup:
        return QStringLiteral("click-in-popup");
    case ActionKind::Deactivate:
        return QStringLiteral("deactivate");
    case ActionKind::Reactivate:
        return QStringLiteral("reactivate");
    case ActionKind::Minimise:
        return QStringLiteral("minimise");
    case ActionKind::Restore:
        return QStringLiteral("restore");
    case ActionKind::Pause:
        return QStringLiteral("pause");
    case ActionKind::WaitOutReset:
        return QStringLiteral("wait-out-reset");
    case ActionKind::Esci:
        return QStringLiteral("esci");
    case ActionKind::CloseBox:
        return QStringLiteral("close-box");
    }
    return QStringLiteral("?");
}

// A text as a C++ string literal would show it, so that every character of a
// printed action can be read.
QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    // Works on code points through toUcs4, so a character outside the Basic Multilingual Plane
    // becomes a single \U escape instead of two surrogate halves. Tab becomes \U00000009, and a
    // quote or backslash gets a backslash before it.
    for (const char32_t c : text.toUcs4()) {
        if (c == U'"' || c == U'\\')
            out += QLatin1Char('\\') + QChar(c);
        else if (c >= 0x20 && c < 0x7f)
            out += QChar(c);
        else
            out += QStringLiteral("\\U%1").arg(static_cast<uint>(c), 8, 16, QLatin1Char('0'));
    }
    return out + QLatin1Char('"');
}

QString keyName(int key, int modifiers)
{
    // QKeySequence gives the portable form, for example "Ctrl+Shift+Z" for Z with Ctrl and Shift.
    return QKeySequence(QKeyCombination(Qt::KeyboardModifiers(modifiers), Qt::Key(key))).toString();
}

} // namespace

// Prints only the fields the kind uses, so fields left at their defaults do not clutter the replay
// output.
QString Action::describe() const
{
    const QString name = kindName(kind);
    const QString at = QStringLiteral(" at %1,%2").arg(x).arg(y);
    const QString activating = activateFirst ? QStringLiteral(" (activating)") : QString();
    switch (kind) {
    case ActionKind::Type:
    case ActionKind::Paste:
        return name + QLatin1Char(' ') + quoted(text);
    case ActionKind::Search:
        // next sets key to Return or to 0, so any key other than Return is reported as pressing
        // RICERCA.
        return name + QLatin1Char(' ') + control + QLatin1Char(' ') + quoted(text)
               + (key == Qt::Key_Return ? QStringLiteral(" with Enter") : QStringLiteral(" with RICERCA"));
    case ActionKind::Key:
        return name + QLatin1Char(' ') + keyName(key, modifiers);
    case ActionKind::Burst:
        return name + QLatin1Char(' ') + keyName(key, modifiers) + QStringLiteral(" x%1").arg(count);
    case ActionKind::Click:
    case ActionKind::DoubleClick:
    case ActionKind::RightClick:
        return name + QLatin1Char(' ') + control + at + activating;
    case ActionKind::ClickAnywhere:
    case ActionKind::ClickInPopup:
        return name + at + activating;
    case ActionKind::OpenList:
        return name + activating;
    case ActionKind::PickFromList:
        return name + QStringLiteral(" #%1").arg(pick);
    case ActionKind::Pause:
    case ActionKind::WaitOutReset:
        return name + QStringLiteral(" %1 ms").arg(milliseconds);
    default:
        return name;
    }
}

// Reads the three gazetteer columns the generator draws from. On failure it writes to *error,
// which must then be non-null, and returns what was read so far. The caller has to check error,
// because the lists may be empty or incomplete.
Vocabulary readVocabulary(const QString& path, QString* error)
{
    Vocabulary vocabulary;
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // The guard closes the connection on every return, including a failed open, since SQLite can
    // hand back a handle even when opening fails; closing a null handle does nothing.
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    if (opened != SQLITE_OK) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, QString::fromUtf8(sqlite3_errstr(opened)));
        return vocabulary;
    }
    // DISTINCT with ORDER BY keeps one copy of each value in sorted order, so a value that fills
    // many rows is drawn no more often than a rare one.
    const std::pair<const char*, QStringList*> columns[] = {
        {"SELECT DISTINCT ComuneoStato FROM tab_comuni WHERE ComuneoStato IS NOT NULL ORDER BY 1", &vocabulary.names},
        {"SELECT DISTINCT codicecap FROM tab_comuni WHERE codicecap IS NOT NULL ORDER BY 1", &vocabulary.caps},
        {"SELECT DISTINCT prefisso FROM tab_comuni WHERE prefisso IS NOT NULL ORDER BY 1", &vocabulary.prefixes},
    };
    for (const auto& [sql, into] : columns) {
        sqlite3_stmt* rawStatement = nullptr;
        if (sqlite3_prepare_v2(db.get(), sql, -1, &rawStatement, nullptr) != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(db.get()));
            return vocabulary;
        }
        const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(rawStatement, &sqlite3_finalize);
        while (sqlite3_step(statement.get()) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
            // A null text pointer becomes an empty entry instead of being passed to fromUtf8.
            into->append(QString::fromUtf8(text ? text : ""));
        }
    }
    // word picks an index below a list's size, so all three lists must be non-empty before any
    // action is generated.
    if (vocabulary.names.isEmpty() || vocabulary.caps.isEmpty() || vocabulary.prefixes.isEmpty())
        *error = QStringLiteral("the gazetteer %1 has no names, CAPs or prefixes").arg(path);
    return vocabulary;
}

ActionGenerator::ActionGenerator(std::uint64_t seed, Vocabulary vocabulary)
    : m_random(seed)
    , m_vocabulary(std::move(vocabulary))
{
}

Action ActionGenerator::next()
{
    Action action;
    // The action weights sum to 1001, so Click comes up 230 times in 1001, while Esci and
    // close-box each come up about once in a thousand.
    action.kind = pickWeighted(m_random, kActionWeights).kind;
    switch (action.kind) {
    case ActionKind::Type:
    case ActionKind::Paste:
        action.text = text();
        break;
    case ActionKind::Search: {
        const auto which = m_random.below(10);
        // which from 0 to 5 selects field 1 (six in ten), 6 or 7 selects field 2, and 8 or 9
        // selects field 3.
        const int field = which < 6 ? 1 : (which < 8 ? 2 : 3);
        action.control = QStringLiteral("txtfields(%1)").arg(field);
        action.text = searchText(field);
        action.key = m_random.percent(70) ? Qt::Key_Return : 0;
        break;
    }
    case ActionKind::Key:
        // Key, Burst and the click kinds return actions built by their helpers; the other kinds
        // fill in the action declared above.
        return key();
    case ActionKind::Burst:
        // Most held keys are short; one in twelve goes on for a thousand
        // repeats and more, as a key held for a minute does.
        return burst(m_random.below(12) == 0);
    case ActionKind::Click:
    case ActionKind::DoubleClick:
    case ActionKind::RightClick:
    case ActionKind::ClickAnywhere:
    case ActionKind::OpenList:
    case ActionKind::ClickInPopup:
        return click(action.kind);
    case ActionKind::PickFromList:
        // The index is drawn up to 2^20 - 1, without reference to any list length.
        action.pick = m_random.below(1u << 20);
        break;
    case ActionKind::Pause:
        // Seven pauses in ten are short, 1 to 40 ms; the rest run 40 to 400 ms.
        action.milliseconds = m_random.percent(70) ? m_random.between(1, 40) : m_random.between(40, 400);
        break;
    case ActionKind::WaitOutReset:
        // Longer than the timed message's two-second wait, so the wait ends inside this pause.
        action.milliseconds = m_random.between(2200, 2500);
        break;
    default:
        break;
    }
    return action;
}

// Picks one of the two ways of closing the program, each half the time.
Action ActionGenerator::ending()
{
    Action action;
    action.kind = m_random.percent(50) ? ActionKind::Esci : ActionKind::CloseBox;
    return action;
}

Action ActionGenerator::key()
{
    const KeyStroke& stroke = pickWeighted(m_random, kKeys);
    Action action;
    action.kind = ActionKind::Key;
    action.key = stroke.key;
    action.modifiers = stroke.modifiers;
    // The table text is UTF-8 and is converted as it is copied.
    action.text = QString::fromUtf8(stroke.text);
    return action;
}

Action ActionGenerator::burst(bool held)
{
    Action action;
    action.kind = ActionKind::Burst;
    const auto which = m_random.below(10);
    // which from 0 to 5 repeats Return, 6 to 8 repeats Space, and 9 repeats any key from kKeys.
    if (which < 6) {
        action.key = Qt::Key_Return;
        action.text = QStringLiteral("\r");
    } else if (which < 9) {
        action.key = Qt::Key_Space;
        action.text = QStringLiteral(" ");
    } else {
        const KeyStroke& stroke = pickWeighted(m_random, kKeys);
        action.key = stroke.key;
        action.modifiers = stroke.modifiers;
        action.text = QString::fromUtf8(stroke.text);
    }
    // A held burst repeats 1000 to 3000 times; a short one repeats 2 to 60 times.
    action.count = held ? m_random.between(1000, 3000) : m_random.between(2, 60);
    return action;
}

Action ActionGenerator::click(ActionKind kind)
{
    Action action;
    action.kind = kind;
    // Control weights sum to 84, so txtfields(1), at 8, receives about one click in ten.
    action.control = QString::fromLatin1(pickWeighted(m_random, kControls).name);
    // x and y are drawn from m_random.fraction(), so the click point depends on the target and not
    // on a fixed size.
    action.x = m_random.fraction();
    action.y = m_random.fraction();
    // Six clicks in ten ask for activation first; describe marks these "(activating)".
    action.activateFirst = m_random.percent(60);
    return action;
}

QString ActionGenerator::word(const QStringList& words)
{
    // Each entry is equally likely. An empty list must never reach here.
    return words.at(static_cast<qsizetype>(m_random.below(static_cast<std::uint64_t>(words.size()))));
}

QString ActionGenerator::searchText(int field)
{
    // A quarter of searches use free text. The rest draw from the column that matches the field: 1
    // names, 2 CAPs, 3 prefixes.
    if (m_random.percent(25))
        return text();
    const QStringList& words
        = field == 1 ? m_vocabulary.names : (field == 2 ? m_vocabulary.caps : m_vocabulary.prefixes);
    const QString found = word(words);
    // Cases 0 and 1 give the exact value, so half of the vocabulary searches. Case 2 keeps the
    // first 1 to 4 characters and adds '*', for example "12*" from "12345". The default picks
    // three characters from a start between 0 and size - 3, for example "*234*". A two-character
    // value gets start 0 and becomes "*ab*".
    switch (m_random.below(4)) {
    case 0:
    case 1:
        return found;
    case 2:
        return found.left(m_random.between(1, std::max(1, std::min(4, int(found.size()))))) + QLatin1Char('*');
    default:
        return QLatin1Char('*') + found.mid(m_random.between(0, std::max(0, int(found.size()) - 3)), 3)
               + QLatin1Char('*');
    }
}

QString ActionGenerator::text()
{
    const QString name = word(m_vocabulary.names);
    // Keeps 1 to most characters and never fewer than one; for a four-letter name with most 6,
    // that means 1 to 4 characters.
    const auto cut = [&](const QString& from, int most) {
        return from.left(m_random.between(1, std::max(1, std::min(most, static_cast<int>(from.size())))));
    };
    // Fourteen cases are drawn evenly. Cases 0 and 1 give the plain name, and 13 falls to the
    // default.
    switch (m_random.below(14)) {
    case 0:
    case 1:
        return name;
    case 2: { // another letter case
        QString mixed = name;
        for (QChar& c : mixed)
            c = m_random.percent(50) ? c.toUpper() : c.toLower();
        return mixed;
    }
    case 3:
        return cut(name, 6) + QLatin1Char('*');
    case 4:
        // The start can fall near the end, so the middle piece can be shorter than three
        // characters.
        return QLatin1Char('*')
               + name.mid(static_cast<qsizetype>(m_random.below(static_cast<std::uint64_t>(name.size()))), 3)
               + QLatin1Char('*');
    case 5: { // pattern characters in place of letters
        QString pattern = name;
        static const char* const marks[] = {"?", "#", "[a-m]", "[!e]", "*", "'", "*'"};
        const auto at = static_cast<qsizetype>(m_random.below(static_cast<std::uint64_t>(pattern.size())));
        // One character is replaced by a mark that may be several characters long, such as
        // "[a-m]".
        pattern.replace(at, 1, QString::fromLatin1(marks[m_random.below(std::size(marks))]));
        return pattern;
    }
    case 6: { // apostrophes where the blanks are
        QString apostrophes = name;
        // Every blank becomes an apostrophe, and half the time one more apostrophe is added at the
        // end.
        apostrophes.replace(QLatin1Char(' '), QLatin1Char('\''));
        return m_random.percent(50) ? apostrophes : apostrophes + QLatin1Char('\'');
    }
    case 7: {
        const QString cap = word(m_vocabulary.caps);
        return m_random.percent(60) ? cap : cut(cap, 4) + QLatin1Char('*');
    }
    case 8: {
        const QString prefix = word(m_vocabulary.prefixes);
        return m_random.percent(60) ? prefix : cut(prefix, 3) + QLatin1Char('*');
    }
    case 9:
    case 10: { // hostile pieces, some among letters
        QString hostile;
        // Adds 1 to 8 hostile pieces, each preceded three times in ten by a cut of the name of 1
        // to 4 characters.
        const int pieces = m_random.between(1, 8);
        for (int i = 0; i < pieces; ++i) {
            if (m_random.percent(30))
                hostile += cut(name, 4);
            hostile += QString::fromUtf8(kHostile.at(m_random.below(kHostile.size())));
        }
        return hostile;
    }
    case 11: { // longer than a field holds
        QString longText;
        const int length = m_random.between(240, 400);
        // Whole names or pieces are appended until the text reaches the drawn length, so it can
        // end up longer than 240 to 400 characters.
        while (longText.size() < length)
            longText += m_random.percent(80) ? name : QString::fromUtf8(kHostile.at(m_random.below(kHostile.size())));
        return longText;
    }
    case 12:
        // Text of 1 to 5 blanks only.
        return QString(m_random.between(1, 5), QLatin1Char(' '));
    default: {
        // Case 13 only: 1 to 6 random decimal digits.
        QString digits;
        const int length = m_random.between(1, 6);
        for (int i = 0; i < length; ++i)
            digits += QChar(u'0' + static_cast<char16_t>(m_random.below(10)));
        return digits;
    }
    }
}

} // namespace driver
