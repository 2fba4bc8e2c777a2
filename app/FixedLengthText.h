// A text that always holds exactly N characters: a shorter text is filled with
// blanks on the right, a longer one keeps its first N characters.
#pragma once

#include <QString>

template <int N>
class FixedLengthText {
public:
    FixedLengthText() : m_text(N, QLatin1Char(' ')) {}

    FixedLengthText& operator=(const QString& text)
    {
        m_text = text.left(N).leftJustified(N, QLatin1Char(' '));
        return *this;
    }

    const QString& text() const noexcept { return m_text; }
    operator const QString&() const noexcept { return m_text; }

private:
    QString m_text;
};
