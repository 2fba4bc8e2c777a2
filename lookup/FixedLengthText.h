// A text that always holds exactly N characters: a shorter text is filled with
// blanks on the right, a longer one keeps its first N characters. A character
// beyond the Basic Multilingual Plane counts as one and is never cut in half.
#pragma once

#include "lookup/Characters.h"

#include <QString>

#include <vector>

template <int N> class FixedLengthText {
public:
    FixedLengthText()
        : m_text(N, QLatin1Char(' '))
    {
    }

    FixedLengthText& operator=(const QString& text)
    {
        const std::vector<QStringView> characters = lookup::firstCharacters(text, N);
        const qsizetype units = characters.empty() ? 0 : characters.back().constEnd() - text.constData();
        m_text = text.left(units) + QString(N - static_cast<qsizetype>(characters.size()), QLatin1Char(' '));
        return *this;
    }

    const QString& text() const noexcept { return m_text; }
    operator const QString&() const noexcept { return m_text; }

private:
    QString m_text;
};
