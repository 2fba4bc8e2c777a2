#include "data/TextComparison.h"

#include <QList>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>

namespace dao {

namespace {

bool isAscii(std::string_view bytes)
{
    // Eight bytes at a time: this runs on every row a pattern meets.
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if (word & 0x8080808080808080u)
            return false;
    }
    return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(i), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Folded code points of ASCII bytes, without copying them.
struct AsciiFolded {
    std::string_view bytes;
    std::size_t size() const { return bytes.size(); }
    char32_t operator[](std::size_t i) const { return static_cast<char32_t>(asciiLower(bytes[i])); }
};

struct Utf32Folded {
    std::u32string_view text;
    std::size_t size() const { return text.size(); }
    char32_t operator[](std::size_t i) const { return text[i]; }
};

std::u32string foldedCodePoints(QStringView text)
{
    const QList<uint> ucs4 = text.toString().toCaseFolded().toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

// The same for UTF-8, as a pattern meets a row's text. A gazetteer holds few
// texts outside ASCII and every pattern search meets all of them, so their
// folding is kept, for as many texts as a gazetteer has rows at most.
std::u32string_view foldedCodePointsUtf8(std::string_view utf8)
{
    thread_local std::map<std::string, std::u32string, std::less<>> known;
    if (const auto found = known.find(utf8); found != known.end())
        return found->second;
    if (known.size() >= 10000)
        known.clear();
    return known.emplace(utf8, foldedCodePoints(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))))
        .first->second;
}

} // namespace

QString foldCase(QStringView text)
{
    return text.toString().toCaseFolded();
}

std::string foldCaseUtf8(std::string_view utf8)
{
    if (isAscii(utf8)) {
        std::string folded(utf8);
        std::transform(folded.begin(), folded.end(), folded.begin(), asciiLower);
        return folded;
    }
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toCaseFolded().toStdString();
}

bool Pattern::CharSet::contains(char32_t c) const
{
    const bool inRanges
        = std::any_of(ranges.begin(), ranges.end(), [c](const Range& r) { return r.first <= c && c <= r.last; });
    return inRanges != negated;
}

Pattern::Pattern(QStringView pattern)
{
    compile(foldedCodePoints(pattern));
}

Pattern Pattern::fromUtf8(std::string_view utf8)
{
    Pattern pattern;
    if (isAscii(utf8)) {
        std::u32string folded;
        folded.reserve(utf8.size());
        for (char c : utf8)
            folded.push_back(static_cast<char32_t>(asciiLower(c)));
        pattern.compile(folded);
    } else {
        pattern.compile(foldedCodePoints(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))));
    }
    return pattern;
}

void Pattern::compile(std::u32string_view p)
{
    m_tokens.clear();
    m_sets.clear();
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (c == U'*') {
            if (m_tokens.empty() || m_tokens.back().kind != Kind::AnyRun)
                m_tokens.push_back({Kind::AnyRun});
        } else if (c == U'?') {
            m_tokens.push_back({Kind::AnyChar});
        } else if (c == U'#') {
            m_tokens.push_back({Kind::Digit});
        } else if (c == U'[') {
            i = compileBracket(p, i);
        } else {
            m_tokens.push_back({Kind::Literal, c});
        }
    }
    noteShortcuts();
}

std::size_t Pattern::compileBracket(std::u32string_view p, std::size_t open)
{
    const std::size_t close = p.find(U']', open + 1);
    if (close == std::u32string_view::npos) {
        // A "[" that is never closed stands for itself.
        m_tokens.push_back({Kind::Literal, U'['});
        return open;
    }
    std::u32string_view body = p.substr(open + 1, close - open - 1);
    CharSet set;
    if (!body.empty() && body.front() == U'!') {
        set.negated = true;
        body.remove_prefix(1);
    }
    if (body.empty()) {
        // "[]" matches the empty text; "[!]" any one character.
        if (set.negated)
            m_tokens.push_back({Kind::AnyChar});
        return close;
    }
    for (std::size_t k = 0; k < body.size(); ++k) {
        // A hyphen between two characters makes a range; first or last it is itself.
        if (k + 2 < body.size() && body[k + 1] == U'-') {
            const char32_t a = body[k];
            const char32_t b = body[k + 2];
            set.ranges.push_back({std::min(a, b), std::max(a, b)});
            k += 2;
        } else {
            set.ranges.push_back({body[k], body[k]});
        }
    }
    m_sets.push_back(std::move(set));
    m_tokens.push_back({Kind::Set, 0, m_sets.size() - 1});
    return close;
}

void Pattern::noteShortcuts()
{
    m_matchesEverything = m_tokens.size() == 1 && m_tokens.front().kind == Kind::AnyRun;
    m_startsWithLiteral = !m_tokens.empty() && m_tokens.front().kind == Kind::Literal;

    // The longest run of ASCII literals: consecutive literals match
    // consecutive characters, so a matching text holds the run.
    m_asciiRun.clear();
    std::string run;
    for (const Token& token : m_tokens) {
        if (token.kind == Kind::Literal && token.ch < 0x80) {
            run.push_back(static_cast<char>(token.ch));
            if (run.size() > m_asciiRun.size())
                m_asciiRun = run;
        } else {
            run.clear();
        }
    }
    // "pom*": ASCII literals, then one "*" at the end.
    m_asciiPrefixThenAny = m_tokens.size() >= 2 && m_tokens.back().kind == Kind::AnyRun
                           && m_asciiRun.size() == m_tokens.size() - 1 && m_tokens.front().kind == Kind::Literal;
}

std::optional<Pattern::FoldedRange> Pattern::foldedRange() const
{
    // A matching text, folded, begins with the literal tokens the pattern
    // begins with: the matcher compares the folded text with tokens taken
    // from the folded pattern, and fold_case writes that same folded text as
    // UTF-8, so its bytes begin with the head's bytes. Every text with that
    // beginning is at least the head.
    std::u32string head;
    for (const Token& token : m_tokens) {
        if (token.kind != Kind::Literal)
            break;
        head.push_back(token.ch);
    }
    // Above them lies the head with its last character raised by one. Only
    // an ASCII character below DEL is raised, so that the bound orders the
    // same way in every text encoding a file may use (in UTF-16 the bytes of
    // other characters do not order as their values); a head that ends
    // otherwise is shortened to its last such character, which widens the
    // range and keeps it whole.
    std::size_t end = head.size();
    while (end > 0 && head[end - 1] >= 0x7F)
        --end;
    if (end == 0)
        return std::nullopt;
    const auto utf8 = [](std::u32string_view text) {
        return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString();
    };
    std::string high = utf8(std::u32string_view(head).substr(0, end));
    ++high.back();
    return FoldedRange{utf8(head), std::move(high)};
}

bool Pattern::holdsAsciiRun(std::string_view ascii) const
{
    const std::size_t k = m_asciiRun.size();
    for (std::size_t i = 0; i + k <= ascii.size(); ++i) {
        std::size_t j = 0;
        while (j < k && asciiLower(ascii[i + j]) == m_asciiRun[j])
            ++j;
        if (j == k)
            return true;
    }
    return false;
}

template <typename Text> static bool matchTokens(const auto& tokens, const auto& sets, const Text& text)
{
    using Kind = std::remove_cvref_t<decltype(tokens.front().kind)>;
    const std::size_t n = text.size();
    const std::size_t m = tokens.size();
    std::size_t t = 0;
    std::size_t p = 0;
    std::size_t starToken = m; // none yet
    std::size_t starText = 0;

    auto matchesOne = [&](std::size_t tokenIndex, char32_t c) {
        const auto& token = tokens[tokenIndex];
        switch (token.kind) {
        case Kind::Literal:
            return token.ch == c;
        case Kind::AnyChar:
            return true;
        case Kind::Digit:
            return c >= U'0' && c <= U'9';
        case Kind::Set:
            return sets[token.set].contains(c);
        case Kind::AnyRun:
            return false;
        }
        return false;
    };

    while (t < n) {
        if (p < m && tokens[p].kind == Kind::AnyRun) {
            starToken = p++;
            starText = t;
        } else if (p < m && matchesOne(p, text[t])) {
            ++p;
            ++t;
        } else if (starToken != m) {
            // Let the last "*" take one more character and try again from there.
            p = starToken + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < m && tokens[p].kind == Kind::AnyRun)
        ++p;
    return p == m;
}

bool Pattern::matchFolded(std::u32string_view text) const
{
    return m_matchesEverything || matchTokens(m_tokens, m_sets, Utf32Folded{text});
}

bool Pattern::matches(QStringView text) const
{
    return m_matchesEverything || matchFolded(foldedCodePoints(text));
}

std::optional<bool> Pattern::matchAsciiPrefix(std::string_view utf8) const
{
    // While the text's bytes are ASCII, each is one character, folded by
    // itself; what follows the prefix is the "*"'s, whatever it holds.
    for (std::size_t i = 0; i < m_asciiRun.size(); ++i) {
        if (i == utf8.size())
            return false;
        if (static_cast<unsigned char>(utf8[i]) >= 0x80)
            return std::nullopt;
        if (asciiLower(utf8[i]) != m_asciiRun[i])
            return false;
    }
    return true;
}

bool Pattern::matchesUtf8(std::string_view utf8) const
{
    if (m_matchesEverything)
        return true;
    if (m_asciiPrefixThenAny) {
        if (const std::optional<bool> matched = matchAsciiPrefix(utf8))
            return *matched;
    }
    // Most rows fail on their first character, and an ASCII first byte is the
    // first character, folded by itself: no need to look further.
    if (m_startsWithLiteral) {
        if (utf8.empty())
            return false;
        const char first = utf8.front();
        if (static_cast<unsigned char>(first) < 0x80 && static_cast<char32_t>(asciiLower(first)) != m_tokens.front().ch)
            return false;
    }
    if (isAscii(utf8))
        return holdsAsciiRun(utf8) && matchTokens(m_tokens, m_sets, AsciiFolded{utf8});
    return matchFolded(foldedCodePointsUtf8(utf8));
}

} // namespace dao
