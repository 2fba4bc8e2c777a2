// The desktop's clipboard as another program reads it, not through the
// program's own QClipboard: on X through xclip, on Windows through the
// clipboard functions of the system.
#pragma once

#include <QString>

namespace testsupport {

// The clipboard's text, or a null string when it holds none. Lets the
// program's event loop run meanwhile: on X the program, as the clipboard's
// owner, hands the text over itself.
QString systemClipboardText();

} // namespace testsupport
