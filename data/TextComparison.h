// How the gazetteer compares text: letter case is ignored across all of
// Unicode, and a pattern knows "*" (any run), "?" (one character), "#" (one
// digit) and "[...]" sets with ranges and "!" negation. These rules live in the
// program, not in the file, so they hold for any SQLite file with the tables.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dao {

// Case folding as the comparisons use it; locale-independent.
QString foldCase(QStringView text);

// The same folding on UTF-8, as the SQL functions receive text.
std::string foldCaseUtf8(std::string_view utf8);

class Pattern {
public:
    explicit Pattern(QStringView pattern);
    static Pattern fromUtf8(std::string_view utf8);

    bool matches(QStringView text) const;
    bool matchesUtf8(std::string_view utf8) const;

    // Whether every text matches: "*", "**" and the like.
    bool matchesEverything() const noexcept { return m_matchesEverything; }

    // Bounds that fold_case (as UTF-8) of every matching text lies within:
    // low <= folded < high. Only a pattern that begins with literal characters
    // has them ("pom*", "0471*"; not "*pom*" or "?oma").
    struct FoldedRange {
        std::string low;
        std::string high;
    };
    std::optional<FoldedRange> foldedRange() const;

    // Whether a text matches exactly when its UTF-8 fold_case lies within
    // foldedRange(): ASCII literals below DEL, then one "*" ("0*", "pom*").
    bool matchesExactlyItsRange() const noexcept { return m_asciiPrefixThenAny && m_asciiRun.back() < 0x7F; }

private:
    Pattern() = default;
    void compile(std::u32string_view folded);
    // The set that opens at `open`; returns the index of its last character.
    std::size_t compileBracket(std::u32string_view folded, std::size_t open);
    // The quick answers that the tokens allow, noted once.
    void noteShortcuts();
    bool matchFolded(std::u32string_view text) const;
    // Whether ASCII text, folded, holds m_asciiRun: a quick "no" for most rows.
    bool holdsAsciiRun(std::string_view ascii) const;
    // A pattern "pom*" on text that begins with ASCII; no answer when a
    // non-ASCII byte comes before the end of the prefix.
    std::optional<bool> matchAsciiPrefix(std::string_view utf8) const;

    enum class Kind : unsigned char { Literal, AnyChar, Digit, Set, AnyRun };
    struct Token {
        Kind kind;
        char32_t ch = 0; // Literal
        std::size_t set = 0; // Set: index into m_sets
    };
    struct Range {
        char32_t first;
        char32_t last;
    };
    struct CharSet {
        bool negated = false;
        std::vector<Range> ranges;
        bool contains(char32_t c) const;
    };

    std::vector<Token> m_tokens;
    std::vector<CharSet> m_sets;
    bool m_matchesEverything = false;
    bool m_startsWithLiteral = false; // the first token is Literal
    std::string m_asciiRun; // the longest run of ASCII literals
    bool m_asciiPrefixThenAny = false; // m_asciiRun, then "*"
};

} // namespace dao
