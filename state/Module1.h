// The program's shared state. The window's procedures pass results to each
// other through these variables; each is described where it is written. The
// start-up procedure of the same module, Module1::Main, is in app/.
#pragma once

#include "data/Database.h"
#include "data/Recordset.h"
#include "lookup/FixedLengthText.h"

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

// Adds one to a counter; past the largest value it raises "Overflow".
void increment(std::int32_t& counter);

} // namespace Module1
