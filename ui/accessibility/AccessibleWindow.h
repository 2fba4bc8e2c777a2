// How the window's controls read to a screen reader: their names, the roles
// that Qt cannot guess, and the plain coloured labels left out. Everything
// else (the tree, the states, the focus and its events) is Qt's own. Nothing
// here changes what the window shows or where the focus goes.
#pragma once

class frmCAP_PREF;

namespace ui {

// Qt's accessible views for the window's own classes. Installed before the
// window's controls exist: a bridge may ask for a control's view as soon as
// the control is made, and keeps the first answer.
void installAccessibleFactory();

// Names the controls, links the list to its caption, leaves the decorations
// out and starts announcing the window's messages. Called once, when the
// controls exist.
void makeAccessible(frmCAP_PREF& window);

// Set on a widget that only decorates: the window's accessible tree leaves it out.
inline constexpr char kDecorativeProperty[] = "tarvosilDecorative";

} // namespace ui
