// The pattern comparison against a matcher written apart from it, on the same
// case folding: both must agree on every pattern and text. The UTF-16 path,
// the UTF-8 path (the one the SQL function takes), and the SQL functions
// themselves, called through SQLite, must all give the same answer. And
// whenever a text matches, its folding lies within the pattern's bounds
// (pattern_low, pattern_high), the range an index on fold_case reads: in
// UTF-8 bytes and, through SQLite, in the order of each text encoding.
//
// Input: a pattern, then the text (FuzzedDataProvider), both as raw bytes read
// as UTF-8; a flag reads them as UTF-16 units instead, lone surrogates included.
#include "data/SqlFunctions.h"
#include "data/TextComparison.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QList>
#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// One element of a pattern, as the reference reads it.
struct Element {
    enum Kind { AnyRun, Empty, AnyOne, Digit, Literal, Set };
    explicit Element(Kind k, char32_t c = 0)
        : kind(k)
        , ch(c)
    {
    }

    Kind kind;
    char32_t ch;
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;

    bool takes(char32_t c) const
    {
        switch (kind) {
        case AnyOne:
            return true;
        case Digit:
            return c >= U'0' && c <= U'9';
        case Literal:
            return c == ch;
        case Set: {
            bool in = false;
            for (const auto& [low, high] : ranges)
                in = in || (low <= c && c <= high);
            return in != negated;
        }
        case AnyRun:
        case Empty:
            return false;
        }
        return false;
    }
};

std::u32string folded(const QString& text)
{
    const QList<uint> ucs4 = text.toCaseFolded().toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

// "*" any run, "?" one character, "#" one ASCII digit, "[...]" one character
// of a set ("!" first negates; "a-z" a range, either way round; "-" first or
// last is itself); "[]" matches nothing at all, "[!]" any one character; a "["
// never closed is itself.
std::vector<Element> parse(const std::u32string& p)
{
    std::vector<Element> elements;
    std::size_t i = 0;
    while (i < p.size()) {
        const char32_t c = p[i];
        if (c == U'*') {
            elements.emplace_back(Element::AnyRun);
            ++i;
        } else if (c == U'?') {
            elements.emplace_back(Element::AnyOne);
            ++i;
        } else if (c == U'#') {
            elements.emplace_back(Element::Digit);
            ++i;
        } else if (c == U'[') {
            std::size_t close = i + 1;
            while (close < p.size() && p[close] != U']')
                ++close;
            if (close == p.size()) {
                elements.emplace_back(Element::Literal, U'[');
                ++i;
                continue;
            }
            std::u32string body = p.substr(i + 1, close - i - 1);
            i = close + 1;
            Element set(Element::Set);
            if (!body.empty() && body[0] == U'!') {
                set.negated = true;
                body.erase(0, 1);
            }
            if (body.empty()) {
                elements.emplace_back(set.negated ? Element::AnyOne : Element::Empty);
                continue;
            }
            std::size_t k = 0;
            while (k < body.size()) {
                if (k + 2 < body.size() && body[k + 1] == U'-') {
                    set.ranges.emplace_back(std::min(body[k], body[k + 2]), std::max(body[k], body[k + 2]));
                    k += 3;
                } else {
                    set.ranges.emplace_back(body[k], body[k]);
                    k += 1;
                }
            }
            elements.push_back(std::move(set));
        } else {
            elements.emplace_back(Element::Literal, c);
            ++i;
        }
    }
    return elements;
}

// Table of "elements from e on match the text from t on", filled from the end.
bool referenceMatches(const QString& pattern, const QString& text)
{
    const std::vector<Element> elements = parse(folded(pattern));
    const std::u32string t = folded(text);
    const std::size_t columns = t.size() + 1;
    std::vector<char> table((elements.size() + 1) * columns, 0);
    auto at = [&](std::size_t e, std::size_t i) -> char& { return table[e * columns + i]; };
    at(elements.size(), t.size()) = 1;
    for (std::size_t e = elements.size(); e-- > 0;) {
        const Element& element = elements[e];
        for (std::size_t i = t.size() + 1; i-- > 0;) {
            bool result = false;
            switch (element.kind) {
            case Element::AnyRun:
                result = at(e + 1, i) || (i < t.size() && at(e, i + 1));
                break;
            case Element::Empty:
                result = at(e + 1, i);
                break;
            default:
                result = i < t.size() && element.takes(t[i]) && at(e + 1, i + 1);
                break;
            }
            at(e, i) = result ? 1 : 0;
        }
    }
    return at(0, 0) != 0;
}

[[noreturn]] void disagree(const char* what, const QString& pattern, const QString& text, bool expected)
{
    std::fprintf(stderr, "%s: pattern \"%s\" text \"%s\": reference says %s\n", what, qPrintable(pattern),
                 qPrintable(text), expected ? "match" : "no match");
    std::abort();
}

// The SQL functions as a query calls them, on a connection kept for the run.
// Text compares in the connection's encoding.
struct SqlFunctions {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;

    explicit SqlFunctions(const char* encoding)
    {
        const std::string pragma = std::string("PRAGMA encoding = '") + encoding + "'";
        if (sqlite3_open(":memory:", &db) != SQLITE_OK || dao::registerComparisonFunctions(db) != SQLITE_OK
            || sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK
            || sqlite3_prepare_v2(db,
                                  "SELECT matches_pattern(?1, ?2), fold_case(?2),"
                                  " pattern_low(?1) IS NULL OR"
                                  " (fold_case(?2) >= pattern_low(?1) AND fold_case(?2) < pattern_high(?1))",
                                  -1, &statement, nullptr)
                   != SQLITE_OK) {
            std::fprintf(stderr, "cannot set up SQLite: %s\n", sqlite3_errmsg(db));
            std::abort();
        }
    }

    struct Answer {
        int matched;
        std::string folded;
        bool inRange; // or no range at all
    };

    // Raw bytes go in as text, as a stored value of any encoding would.
    Answer run(const std::string& pattern, const std::string& text)
    {
        sqlite3_reset(statement);
        sqlite3_bind_text64(statement, 1, pattern.data(), pattern.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        sqlite3_bind_text64(statement, 2, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        if (sqlite3_step(statement) != SQLITE_ROW) {
            std::fprintf(stderr, "SQL function failed: %s\n", sqlite3_errmsg(db));
            std::abort();
        }
        const auto* foldedText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        return {sqlite3_column_int(statement, 0),
                std::string(foldedText, static_cast<std::size_t>(sqlite3_column_bytes(statement, 1))),
                sqlite3_column_int(statement, 2) != 0};
    }
};

QString fromUtf16Bytes(const std::string& bytes)
{
    return QString(reinterpret_cast<const QChar*>(bytes.data()), static_cast<qsizetype>(bytes.size() / 2));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static SqlFunctions sql("UTF-8");
    static SqlFunctions sqlUtf16le("UTF-16le");
    static SqlFunctions sqlUtf16be("UTF-16be");
    FuzzedDataProvider input(data, size);
    const bool utf16 = input.ConsumeBool();
    const std::string patternBytes = input.ConsumeRandomLengthString(512);
    const std::string textBytes = input.ConsumeRandomLengthString(512);

    if (utf16) {
        // Lone surrogates reach the comparison only this way, from a typed field.
        const QString pattern = fromUtf16Bytes(patternBytes);
        const QString text = fromUtf16Bytes(textBytes);
        const bool expected = referenceMatches(pattern, text);
        if (dao::Pattern(pattern).matches(text) != expected)
            disagree("UTF-16", pattern, text, expected);
        return 0;
    }

    const QString pattern = QString::fromUtf8(patternBytes.data(), static_cast<qsizetype>(patternBytes.size()));
    const QString text = QString::fromUtf8(textBytes.data(), static_cast<qsizetype>(textBytes.size()));
    const bool expected = referenceMatches(pattern, text);
    if (dao::Pattern(pattern).matches(text) != expected)
        disagree("UTF-16 of UTF-8", pattern, text, expected);
    if (dao::Pattern::fromUtf8(patternBytes).matchesUtf8(textBytes) != expected)
        disagree("UTF-8", pattern, text, expected);

    const std::string foldedText = dao::foldCaseUtf8(textBytes);
    if (foldedText != dao::foldCase(text).toStdString())
        disagree("fold_case", text, QString::fromStdString(foldedText), true);

    const std::optional<dao::Pattern::FoldedRange> range = dao::Pattern::fromUtf8(patternBytes).foldedRange();
    if (expected && range && !(range->low <= foldedText && foldedText < range->high))
        disagree("range of a match", pattern, text, expected);

    // Through SQLite the functions see the bytes as stored, NUL bytes included.
    const SqlFunctions::Answer answer = sql.run(patternBytes, textBytes);
    if ((answer.matched != 0) != expected)
        disagree("SQL matches_pattern", pattern, text, expected);
    if (answer.folded != foldedText)
        disagree("SQL fold_case", text, QString::fromStdString(answer.folded), true);
    if (expected && !answer.inRange)
        disagree("SQL range of a match, UTF-8", pattern, text, expected);
    // A file may keep its text in UTF-16, whose byte order is not that of the
    // characters; the text the functions see there has been through UTF-16.
    for (SqlFunctions* utf16 : {&sqlUtf16le, &sqlUtf16be}) {
        const SqlFunctions::Answer converted = utf16->run(patternBytes, textBytes);
        if (converted.matched && !converted.inRange)
            disagree("SQL range of a match, UTF-16", pattern, text, expected);
    }
    return 0;
}
