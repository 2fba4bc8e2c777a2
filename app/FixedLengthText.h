// A text that always holds exactly N characters: a shorter text is filled with
// blanks on the right, a longer one keeps its first N characters. A character
// beyond the Basic Multilingual Plane counts as one and is never cut in half.
#pragma once

#include <QString>

template <int N>
class FixedLengthText {
public:
    FixedLengthText() : m_text(N, QLatin1Char(' ')) {}

    FixedLengthText& operator=(const QString& text)
    {
        qsizetype end = 0;
        int characters = 0;
        for (; end < text.size() && characters < N; ++characters) {
            const bool pair = text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate();
            end += pair ? 2 : 1;
        }
        m_text = text.left(end) + QString(N - characters, QLatin1Char(' '));
        return *this;
    }

    const QString& text() const noexcept { return m_text; }
    operator const QString&() const noexcept { return m_text; }

private:
    QString m_text;
};
