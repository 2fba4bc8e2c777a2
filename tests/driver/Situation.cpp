/*
 * Judges one observation of the window: which situation it shows, and which rules that situation
 * breaks. The helpers recognise texts by exact strings and regular expressions. judge tries
 * Text1's forms in a fixed order and takes the first that fits, then checks the lamps, DETTAGLI
 * and the list for that case. When Text1 is hidden, it looks at Label3 instead.
 * faultsOfClearedWindow and describe both build on the same Observation.
 */
#include "tests/driver/Situation.h"

#include "ui/FixedTexts.h"

#include <QRegularExpression>

#include <optional>

namespace driver {

namespace {

// The tail that ends every summary; summaryCount cuts it off before it matches the sentence in
// front of it.
const QString kSelection
    = QStringLiteral("  ...Seleziona qui sopra quello che vuoi visualizzare e premi il pulsante 'DETTAGLI'. ");

bool isPrompt(const QString& text)
{
    return text == QLatin1String("Inserisci il comune!") || text == QLatin1String("Inserisci il CAP!")
           || text == QLatin1String("Inserisci il prefisso!");
}

// The count of a summary, or -1 when `text` is no summary. The comuni and the
// states it names must add up to it.
int summaryCount(const QString& text)
{
    if (!text.endsWith(kSelection))
        return -1;
    // For example, "3 COMUNI TROVATI con i parametri inseriti." followed by kSelection leaves the
    // sentence alone, and the first pattern gives 3.
    const QString sentence = text.left(text.size() - kSelection.size());
    static const QRegularExpression comuniOnly(QStringLiteral("^(\\d+) COMUNI TROVATI con i parametri inseriti\\.$"));
    static const QRegularExpression statesOnly(QStringLiteral("^(\\d+) STATI trovati con i parametri inseriti\\.$"));
    static const QRegularExpression both(
        QStringLiteral("^(\\d+) (COMUNI|COMUNE) e (\\d+) (STATI|STATO) trovati con i parametri inseriti\\.$"));
    if (const auto match = comuniOnly.match(sentence); match.hasMatch())
        return match.captured(1).toInt();
    if (const auto match = statesOnly.match(sentence); match.hasMatch())
        return match.captured(1).toInt();
    // "1 COMUNE e 2 STATI ..." gives 3. "2 COMUNE e ..." gives -1, because the singular word comes
    // with a count other than one. A count of zero on either side also gives -1.
    if (const auto match = both.match(sentence); match.hasMatch()) {
        const int comuni = match.captured(1).toInt();
        const int states = match.captured(3).toInt();
        // The singular words go with a count of one, and only there.
        if ((comuni == 1) != (match.captured(2) == QLatin1String("COMUNE"))
            || (states == 1) != (match.captured(4) == QLatin1String("STATO")) || comuni < 1 || states < 1)
            return -1;
        return comuni + states;
    }
    return -1;
}

bool isNotFound(const QString& text)
{
    static const QRegularExpression notFound(
        QStringLiteral("^Nessun comune trovato con (comune|C\\.A\\.P\\.|prefisso)( = | )'(.*)', riprova!$"),
        QRegularExpression::DotMatchesEverythingOption);
    // The quoted text can hold newlines and quotes of its own, because .* is greedy and matches
    // across lines; only its length is checked.
    const auto match = notFound.match(text);
    // The field's text as typed, which a field holds at most 255 of.
    return match.hasMatch() && match.captured(3).size() <= 255;
}

int refusalCount(const QString& text)
{
    static const QRegularExpression refusal(QStringLiteral(
        "^Non è permesso avere più di 300 risultati, la tua ricerca ne ha trovati (\\d+), ritenta restringendo la "
        "ricerca inserendo più lettere! $"));
    const auto match = refusal.match(text);
    // -1 when the text is no refusal. judge takes any count of zero or more as a refusal and
    // checks separately that it is above 300.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

bool isDetailLine(const QString& line)
{
    // Only the presence of each marker is checked, not their order. A comune line needs five
    // markers and a state line three.
    if (line.startsWith(QLatin1String("Comune di ")))
        return line.contains(QLatin1String(", Provincia di ")) && line.contains(QLatin1String(")  Regione: "))
               && line.contains(QLatin1String(" CAP: ")) && line.contains(QLatin1String(" Prefisso telefonico: "))
               && line.contains(QLatin1String("  - Codice ASL: "));
    if (line.startsWith(QLatin1String("Stato ")))
        return line.contains(QLatin1String("  < ")) && line.contains(QLatin1String(" >  ("))
               && line.contains(QLatin1String(") "));
    return false;
}

// The text below the note that a search for a code or a former comune puts
// on a line of its own, a sentence, above its summary or detail line; none
// when the text has no such line.
std::optional<QString> belowNote(const QString& text)
{
    // indexOf gives -1 when there is no newline, and then lineEnd < 2 rejects the text. For
    // "Nota.\nComune di ...", lineEnd is 5 and the character at 4 is '.', so the part after the
    // newline is returned.
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    if (lineEnd < 2 || text.at(lineEnd - 1) != QLatin1Char('.'))
        return std::nullopt;
    return text.mid(lineEnd + 1);
}

// The text without its note, when it has one.
QString withoutNote(const QString& text)
{
    // Returns the whole text when belowNote finds no note.
    return belowNote(text).value_or(text);
}

// The facts of former comuni whose successor the gazetteer does not know,
// shown in place of the not-found message.
bool isUnknownSuccessor(const QString& text)
{
    // Only a single line counts, so a noted text never matches here.
    return !text.contains(QLatin1Char('\n')) && text.contains(QLatin1String(": comune cessato"))
           && text.contains(QLatin1String(", e non si sa quale comune di oggi ne abbia preso il posto"));
}

// An entry of the list: the identifier in four characters, then " - " and a name.
bool isListEntry(const QString& entry)
{
    // The identifier is padded with spaces to four characters. "12   - Roma" matches, but "12 -
    // Roma" does not.
    static const QRegularExpression form(QStringLiteral("^(\\d{4}|\\d{3} |\\d{2}  |\\d   ) - "));
    return form.match(entry).hasMatch();
}

} // namespace

QString situationName(Situation situation)
{
    switch (situation) {
    case Situation::Empty:
        return QStringLiteral("empty");
    case Situation::Prompt:
        return QStringLiteral("prompt");
    case Situation::NotFound:
        return QStringLiteral("not found");
    case Situation::Refusal:
        return QStringLiteral("refusal");
    case Situation::Summary:
        return QStringLiteral("summary");
    case Situation::Detail:
        return QStringLiteral("detail line");
    case Situation::Help:
        return QStringLiteral("help");
    case Situation::About:
        return QStringLiteral("About");
    }
    // Reached only for a value outside the enumerators, since the switch returns for each of them.
    return QStringLiteral("?");
}

Verdict judge(const Observation& observation)
{
    const testsupport::WindowState& s = observation.shown;
    Verdict verdict;
    QStringList& faults = verdict.faults;
    // A failed check adds its message and judging goes on, so one observation can collect several
    // faults.
    const auto expect = [&faults](bool holds, const char* what) {
        if (!holds)
            faults << QString::fromLatin1(what);
    };
    const bool noLamp = !s.red && !s.green;
    const bool redLamp = s.red && !s.green;
    const bool greenLamp = s.green && !s.red;

    expect(!(s.red && s.green), "both lamps lit");
    expect(!s.dettagliEnabled || !s.entries.isEmpty(), "DETTAGLI enabled with an empty list");
    for (const QString& field : observation.fields) {
        expect(field.size() <= 255, "an input field holds more than 255 characters");
        // Half of a surrogate pair, left where a long text was cut; the
        // texts below would not match it.
        expect(QStringView(field).isValidUtf16(), "an input field holds half of a character");
    }
    for (const QString& entry : s.entries) {
        // Only the first entry of the wrong form is reported.
        if (!isListEntry(entry)) {
            faults << QStringLiteral("a list entry of the wrong form: \"%1\"").arg(entry);
            break;
        }
    }

    // The order of the tests matters. "Inserisci il comune!" counts as a prompt only when the red
    // lamp is off. With the red lamp lit, it falls through to the not-found case below.
    if (s.text1Shown) {
        if (s.text1 == ui::aboutText()) {
            verdict.situation = Situation::About;
            expect(noLamp, "a lamp lit with the About text");
        } else if (s.text1 == ui::helpText()) {
            verdict.situation = Situation::Help;
            expect(noLamp, "a lamp lit with the help text");
        } else if (isPrompt(s.text1) && !s.red) {
            verdict.situation = Situation::Prompt;
            expect(noLamp, "a lamp lit with a prompt");
        } else if (s.text1 == QLatin1String("Inserisci il comune!") || isNotFound(s.text1)
                   || isUnknownSuccessor(s.text1)) {
            verdict.situation = Situation::NotFound;
            expect(redLamp, "a not-found text without the red lamp alone");
        } else if (const int found = refusalCount(s.text1); found >= 0) {
            verdict.situation = Situation::Refusal;
            expect(redLamp, "the refusal without the red lamp alone");
            expect(found > 300, "a refusal of 300 results or fewer");
        } else if (const int count = summaryCount(withoutNote(s.text1)); count >= 0) {
            verdict.situation = Situation::Summary;
            expect(greenLamp, "a summary without the green lamp alone");
            expect(s.dettagliEnabled, "a summary with DETTAGLI disabled");
            expect(count >= 2 && count <= 300, "a summary of fewer than 2 or more than 300 results");
            // For example, "3 COMUNI ..." passes only if the list holds exactly three entries.
            expect(s.entries.size() == count, "a summary whose count is not the number of entries listed");
        } else if (const auto below = belowNote(s.text1); below && isDetailLine(*below)) {
            // A note with a detail line too long for Label3, which keeps the line alone.
            verdict.situation = Situation::Detail;
            expect(!s.label3Shown && s.label3 == *below,
                   "a noted detail line in Text1 whose line Label3 does not keep");
            expect(greenLamp, "a detail line without the green lamp alone");
            expect(!s.entries.isEmpty(), "a detail line with an empty list");
        } else {
            faults << QStringLiteral("Text1 shows a text that no situation shows");
        }
        // Prompts and not-found texts are timed messages, so a timed reset must be pending while
        // they are shown.
        if (verdict.situation == Situation::Prompt || verdict.situation == Situation::NotFound)
            expect(observation.waitRunning, "a timed message with no timed reset pending");
        // Label3 is not examined at all when Text1 is shown.
        return verdict;
    }

    // Here Text1 is hidden, so Label3 decides between the empty window and a detail line.
    expect(s.label3Shown, "neither Text1 nor Label3 shown");
    if (s.label3.isEmpty()) {
        verdict.situation = Situation::Empty;
        expect(s.text1.isEmpty(), "the empty window with text left in Text1");
        expect(noLamp, "a lamp lit on the empty window");
        expect(s.entries.isEmpty(), "entries left in the list of the empty window");
        expect(!s.dettagliEnabled, "DETTAGLI enabled on the empty window");
    } else {
        verdict.situation = Situation::Detail;
        // Label3 may carry the same note as Text1, so the note is removed before the line is
        // checked.
        expect(isDetailLine(withoutNote(s.label3)), "Label3 shows no detail line");
        expect(greenLamp, "a detail line without the green lamp alone");
        expect(!s.entries.isEmpty(), "a detail line with an empty list");
    }
    return verdict;
}

QStringList faultsOfClearedWindow(const Observation& observation)
{
    QStringList faults;
    // The faults judge finds are not passed on; only the situation it names is used, together with
    // the fields and the list's text.
    const Verdict verdict = judge(observation);
    if (verdict.situation != Situation::Empty)
        faults << QStringLiteral("the window is not empty but shows: %1").arg(situationName(verdict.situation));
    for (const QString& field : observation.fields) {
        if (!field.isEmpty())
            faults << QStringLiteral("an input field is not empty");
    }
    if (!observation.shown.comboText.isEmpty())
        faults << QStringLiteral("the list's text field is not empty");
    return faults;
}

QString describe(const Observation& observation)
{
    // The buffer from toString is released here with delete[] once it has been copied into a
    // QString.
    char* shown = testsupport::toString(observation.shown);
    QString text = QString::fromUtf8(shown);
    delete[] shown;
    // The window's state, then the fields separated by " | ", then whether a timed reset is
    // pending.
    return text
           + QStringLiteral(" fields [%1]%2")
                 .arg(observation.fields.join(QLatin1String(" | ")),
                      observation.waitRunning ? QStringLiteral(", a timed reset pending") : QString());
}

} // namespace driver
