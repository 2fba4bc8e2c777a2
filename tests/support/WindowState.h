// What the main window shows, as the tests compare it: the message area, the
// lamps, the result list and the DETTAGLI button.
#pragma once

#include <QString>
#include <QStringList>

class frmCAP_PREF;

namespace testsupport {

struct WindowState {
    QString text1;
    bool text1Shown = false;
    QString label3;
    bool label3Shown = false;
    bool red = false;
    bool green = false;
    QStringList entries;
    QString comboText;
    bool dettagliEnabled = false;

    bool operator==(const WindowState&) const = default;
};

WindowState stateOf(const frmCAP_PREF& window);
char* toString(const WindowState& state);

} // namespace testsupport
