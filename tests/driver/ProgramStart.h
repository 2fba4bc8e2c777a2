// How the driver starts and ends the program under test, in one place.
#pragma once

class frmCAP_PREF;

namespace driver {

// Starts the program as its main() does, with the shared state as a new
// process finds it; returns its window, or null when it did not start.
frmCAP_PREF* startProgram();

// After the event loop has ended: what is left of the run, released.
void endProgram();

} // namespace driver
