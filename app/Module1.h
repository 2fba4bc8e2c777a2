// The program's shared state and its start-up procedure. The window's
// procedures pass results to each other through these variables; each is
// described where it is written.
#pragma once

#include "FixedLengthText.h"
#include "data/Database.h"
#include "data/Recordset.h"

#include <QPointer>
#include <QString>

#include <cstdint>

class frmCAP_PREF;

namespace Module1 {

// Declared before the recordsets on purpose: static variables are destroyed in
// reverse order, so the recordsets are finalized before the database.
inline QString percorso_db;
inline dao::DatabaseRef db_comuni;
inline dao::RecordsetRef rs_ricerca;
inline dao::RecordsetRef rs_dettaglio;
inline dao::RecordsetRef rs_regione;
inline std::int32_t num_risultati = 0;
inline std::int32_t num_stati = 0;
inline std::int32_t num_comuni = 0;
inline std::int32_t pos_car = 0;
inline FixedLengthText<4> id_scelto;
inline QPointer<frmCAP_PREF> frm_principale;

inline constexpr const char* kDatabaseFileName = "comuni1.MDB";

// Opens the gazetteer beside the executable and shows the main window. On an
// error it reports it and arranges for the event loop to end at once.
void Main();

// The gazetteer's full path for an executable in `executableDir`.
QString databasePathFor(const QString& executableDir);

// Adds one to a counter; past the largest value it raises "Overflow".
void increment(std::int32_t& counter);

// Releases the window, then the recordsets, then the database. Runs when the
// event loop has ended, so no procedure of the window is still on the stack.
void releaseAll();

} // namespace Module1
