// The font families the window's layout was drawn with. Each is a list: the
// first family present on the system draws the text.
#pragma once

#include <QStringList>

namespace ui::layoutFonts {

// Captions, fields, the list and the message area ("MS Sans Serif").
QStringList sansSerif();
// The detail line ("Times New Roman").
QStringList serif();

} // namespace ui::layoutFonts
