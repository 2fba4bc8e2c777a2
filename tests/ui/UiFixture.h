// The main window as the tests of its layout, display and keyboard see it.
#pragma once

#include "tests/support/WindowState.h"
#include "ui/frmCAP_PREF.h"

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace uitest {

// The window created and shown as the program shows it, active, with the
// focus in the comune field.
std::unique_ptr<frmCAP_PREF> showWindow();

// The control, by the name the layout gives it, e.g. "txtfields(2)".
QWidget* control(const frmCAP_PREF& window, const QString& name);

// The name of the control holding the keyboard focus (the combo box for its
// own text field), or "" when none of the window's controls has it.
QString focusedControl(const frmCAP_PREF& window);

// Everything the display procedures and handlers change: what the window
// shows, the three input fields, and whether the window is still there.
struct Display : testsupport::WindowState {
    QStringList fields;
    bool windowShown = false;

    bool operator==(const Display&) const = default;
};

Display displayOf(const frmCAP_PREF& window);
char* toString(const Display& display);

// The display after "pic_off" then "pulisci": nothing to see.
Display emptyDisplay();

// Fills every part of the display with something, so that a test sees what a
// command changes and what it leaves.
void fillDisplay(frmCAP_PREF& window);

// Creates a gazetteer at `path` from the plain schema and `rows`, and opens it
// into Module1::db_comuni.
bool openGazetteer(const QString& path, const QString& rows, QString* error);

// Puts every shared variable back as the program starts with it.
void resetShared();

} // namespace uitest
