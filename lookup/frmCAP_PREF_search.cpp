#include "ui/frmCAP_PREF.h"

void frmCAP_PREF::ceRca1() {}
void frmCAP_PREF::cerCa2() {}
void frmCAP_PREF::cercA3() {}
