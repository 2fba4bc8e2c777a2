#include "ui/frmCAP_PREF.h"

void frmCAP_PREF::bindEvents() {}
bool frmCAP_PREF::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }
void frmCAP_PREF::Form_Load() {}
void frmCAP_PREF::txtFields_GotFocus(std::int16_t) {}
void frmCAP_PREF::txtFields_KeyPress(std::int16_t, std::int16_t&) {}
void frmCAP_PREF::Command1_Click() {}
void frmCAP_PREF::Command2_Click() {}
void frmCAP_PREF::Command3_Click() {}
void frmCAP_PREF::Command4_Click() {}
void frmCAP_PREF::Command5_Click() {}
void frmCAP_PREF::Command6_Click() {}
void frmCAP_PREF::Command7_Click() {}
void frmCAP_PREF::Commandesci_Click() {}
