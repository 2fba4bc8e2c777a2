// The program's start-up procedure and its end. Main is the first procedure
// to run: it opens the gazetteer beside the executable and shows the window;
// from then on the window's events drive everything.
#pragma once

#include <QString>

namespace Module1 {

inline constexpr const char* kDatabaseFileName = "comuni1.MDB";

// Opens the gazetteer beside the executable and shows the main window. On an
// error it reports it and arranges for the event loop to end at once.
void Main();

// The gazetteer's full path for an executable in `executableDir`.
QString databasePathFor(const QString& executableDir);

// Releases the window, then the recordsets, then the database. Runs when the
// event loop has ended, so no procedure of the window is still on the stack.
void releaseAll();

} // namespace Module1
