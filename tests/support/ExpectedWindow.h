// The window as each outcome of a search leaves it, when the search starts
// from the empty window.
#pragma once

#include "tests/support/WindowFixture.h"

#include "lookup/Summary.h"

namespace testsupport {

inline WindowState emptyWindow()
{
    WindowState s;
    s.label3Shown = true;
    return s;
}

inline WindowState promptShown(const QString& prompt)
{
    WindowState s = emptyWindow();
    s.text1 = prompt;
    s.text1Shown = true;
    s.label3Shown = false;
    return s;
}

inline WindowState notFoundShown(const QString& message)
{
    WindowState s = promptShown(message);
    s.red = true;
    return s;
}

inline WindowState detailShown(const QString& line, const QStringList& entries)
{
    WindowState s = emptyWindow();
    s.label3 = line;
    s.green = true;
    s.entries = entries;
    s.comboText = entries.value(0);
    return s;
}

inline WindowState summaryShown(const QString& countSentence, const QStringList& entries)
{
    WindowState s = emptyWindow();
    s.text1 = countSentence + lookup::kSelectionSentence;
    s.text1Shown = true;
    s.label3Shown = false;
    s.green = true;
    s.entries = entries;
    s.comboText = entries.value(0);
    s.dettagliEnabled = true;
    return s;
}

inline QString refusalText(int count)
{
    return QStringLiteral("Non è permesso avere più di 300 risultati, la tua ricerca ne ha trovati %1, ritenta"
                          " restringendo la ricerca inserendo più lettere! ")
        .arg(count);
}

// Over the empty window the refusal covers the empty label, which stays shown.
inline WindowState refusalShown(int count)
{
    WindowState s = emptyWindow();
    s.text1 = refusalText(count);
    s.text1Shown = true;
    s.red = true;
    return s;
}

// The entries of the "Borgo" rows first to last.
inline QStringList borgoEntries(int first, int last)
{
    QStringList entries;
    for (int i = first; i <= last; ++i)
        entries << QStringLiteral("%1 - Borgo %2").arg(999 + i).arg(i, 3, 10, QLatin1Char('0'));
    return entries;
}

} // namespace testsupport

Q_DECLARE_METATYPE(testsupport::WindowState)
