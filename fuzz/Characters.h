// The targets' own view of a text as characters, kept apart from the
// program's code so that they check it rather than repeat it.
#pragma once

#include <QString>

#include <vector>

namespace fuzzcheck {

// A surrogate pair is one character, and so is a lone surrogate.
inline std::vector<QString> charactersOf(const QString& text)
{
    std::vector<QString> characters;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        characters.push_back(text.mid(i, pair ? 2 : 1));
        i += pair ? 2 : 1;
    }
    return characters;
}

} // namespace fuzzcheck
