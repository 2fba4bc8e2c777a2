// The identifier read back from the result list's text, on any text the user
// may type there, and the way round through a list entry:
// - an identifier is found exactly when the first four characters, without
//   the blanks around them, are one to four ASCII digits, and it is their value;
// - the entry made from an identifier of a well-formed gazetteer (0 to 9999)
//   gives that identifier back, whatever the name;
// - the entry made from any identifier value (a text, a real number) gives
//   back what its own first four characters name, and its identifier field is
//   four characters, none of them half of a character.
//
// Input: a selector, then either the typed text, or an identifier and a name.
#include "lookup/ListEntry.h"

#include "data/FieldValue.h"
#include "fuzz/Characters.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using fuzzcheck::charactersOf;

// The rule said another way than the program says it: the first four code
// points (a lone surrogate is one, read as U+FFFD, which is no digit), matched
// against blanks, one to four ASCII digits, blanks.
std::optional<std::int64_t> expectedIdentifier(const QString& text)
{
    const QList<uint> codePoints = text.toUcs4().mid(0, 4);
    const QString first
        = QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), codePoints.size());
    static const QRegularExpression identifier(QStringLiteral("\\A *([0-9]{1,4}) *\\z"));
    const QRegularExpressionMatch match = identifier.match(first);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong();
}

QString describe(const std::optional<std::int64_t>& identifier)
{
    return identifier ? QString::number(*identifier) : QStringLiteral("none");
}

[[noreturn]] void fail(const char* what, const QString& text, const std::optional<std::int64_t>& got,
                       const std::optional<std::int64_t>& expected)
{
    std::fprintf(stderr, "%s: text \"%s\" gave %s, expected %s\n", what, qPrintable(text), qPrintable(describe(got)),
                 qPrintable(describe(expected)));
    std::abort();
}

QString textFrom(FuzzedDataProvider& input, std::size_t maxBytes)
{
    const bool utf16 = input.ConsumeBool();
    const std::string bytes = input.ConsumeRandomLengthString(maxBytes);
    return utf16 ? QString(reinterpret_cast<const QChar*>(bytes.data()), static_cast<qsizetype>(bytes.size() / 2))
                 : QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

dao::FieldValue nameFrom(FuzzedDataProvider& input)
{
    if (input.ConsumeBool())
        return {};
    return dao::FieldValue(textFrom(input, 300));
}

void checkTypedText(FuzzedDataProvider& input)
{
    const QString text = textFrom(input, 64);
    const std::optional<std::int64_t> got = lookup::identifierFromEntry(text);
    const std::optional<std::int64_t> expected = expectedIdentifier(text);
    if (got != expected)
        fail("typed text", text, got, expected);
}

void checkRoundTrip(FuzzedDataProvider& input)
{
    const auto identifier = input.ConsumeIntegralInRange<std::int64_t>(0, 9999);
    const dao::FieldValue name = nameFrom(input);
    lookup::IdentifierField field;
    field = dao::FieldValue(identifier).toText();
    const QString entry = lookup::listEntry(field, name);
    const std::optional<std::int64_t> got = lookup::identifierFromEntry(entry);
    if (got != identifier)
        fail("round trip", entry, got, identifier);
    if (!entry.startsWith(field.text() + QStringLiteral(" - ")) || !entry.endsWith(name.concatText()))
        fail("entry is not identifier, separator, name", entry, got, identifier);
}

// Identifiers a malformed gazetteer may hold: texts and real numbers.
void checkAnyIdentifier(FuzzedDataProvider& input)
{
    const dao::FieldValue value = input.ConsumeBool() ? dao::FieldValue(input.ConsumeFloatingPoint<double>())
                                                      : dao::FieldValue(textFrom(input, 32));
    const QString text = value.toText();
    lookup::IdentifierField field;
    field = text;
    const std::vector<QString> slot = charactersOf(field.text());
    const std::vector<QString> characters = charactersOf(text);
    if (slot.size() != 4)
        fail("identifier field is not four characters", field.text(), std::nullopt, std::nullopt);
    for (std::size_t i = 0; i < 4; ++i) {
        const QString expected = i < characters.size() ? characters[i] : QStringLiteral(" ");
        if (slot[i] != expected)
            fail("identifier field is not the first four characters", text, std::nullopt, std::nullopt);
    }
    const QString entry = lookup::listEntry(field, nameFrom(input));
    const std::optional<std::int64_t> got = lookup::identifierFromEntry(entry);
    const std::optional<std::int64_t> expected = expectedIdentifier(field.text());
    if (got != expected)
        fail("entry of any identifier", entry, got, expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    switch (input.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
        checkTypedText(input);
        break;
    case 1:
        checkRoundTrip(input);
        break;
    default:
        checkAnyIdentifier(input);
        break;
    }
    return 0;
}
