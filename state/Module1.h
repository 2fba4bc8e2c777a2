// The program's shared state. The window's procedures pass results to each
// other through these variables; each is described where it is written. The
// start-up procedure of the same module, Module1::Main, is in app/, and the
// reference to the window, frm_principale, is beside the window in ui/.
//
// A few of them are written by the program and read by no other procedure:
// they stay shared as the record of what the last search or details request
// did, which the tests read after driving the window.
#pragma once

#include "data/Database.h"
#include "data/Recordset.h"
#include "lookup/FixedLengthText.h"

#include <QString>

#include <cstdint>

namespace Module1 {

// The gazetteer's full path, as Main built it; the record of which file
// start-up opened.
inline QString percorso_db;

// Declared before the recordsets on purpose: static variables are destroyed in
// reverse order, so the recordsets are finalized before the database.
inline dao::DatabaseRef db_comuni;
inline dao::RecordsetRef rs_ricerca;
// The row and the region of the last details request. Used by dettagli
// alone, but kept until the next request replaces them: the record of what
// the last request read.
inline dao::RecordsetRef rs_dettaglio;
inline dao::RecordsetRef rs_regione;

inline std::int32_t num_risultati = 0;
inline std::int32_t num_stati = 0;
inline std::int32_t num_comuni = 0;
// Where the last search's scan of its field stopped (from 1); the record of
// how much of the field it read.
inline std::int32_t pos_car = 0;
inline FixedLengthText<4> id_scelto;

// Adds one to a counter; past the largest value it raises "Overflow".
void increment(std::int32_t& counter);

} // namespace Module1
