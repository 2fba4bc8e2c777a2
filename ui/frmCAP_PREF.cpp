#include "ui/frmCAP_PREF.h"

frmCAP_PREF::frmCAP_PREF(QWidget* parent) : QWidget(parent) { createControls(); bindEvents(); }
frmCAP_PREF::~frmCAP_PREF() = default;
void frmCAP_PREF::createControls() {}
void frmCAP_PREF::setVisible(bool visible)
{
    if (visible && !m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QWidget::setVisible(visible);
}
