#include "ui/frmCAP_PREF.h"

void frmCAP_PREF::popola_combo() {}
void frmCAP_PREF::dettagli() {}
