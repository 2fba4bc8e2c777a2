#include "ui/frmCAP_PREF.h"

void frmCAP_PREF::pic_off() {}
void frmCAP_PREF::pulisci() {}
void frmCAP_PREF::non_trovato() {}
void frmCAP_PREF::tempo() {}
