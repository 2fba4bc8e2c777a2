// The two texts that the program carries rather than builds: the help text of
// "Aiuto" and the About text of "About".
#pragma once

#include <QString>

namespace ui {

QString helpText();

// One line: the program's banner, the contact addresses and a note on the
// program and its data, apart by runs of blanks that lay them out in the
// message area.
QString aboutText();
// The About text for speech: its pieces as sentences, without the banner's
// dashes and the runs of blanks, which a screen reader would read out.
QString aboutSpokenText();

// Set when the program is built (TARVOSIL_CONTACT_EMAIL, TARVOSIL_WEB_ADDRESS).
QString contactEmail();
QString webAddress();

} // namespace ui
