// The window's pictures, decoded when the program was built from the picture
// files in this folder. Each image wraps pixels compiled into the program, so
// showing one reads no file and needs no image plugin.
#pragma once

#include <QImage>

namespace pictures {

QImage background(); // background.jpg: the window's background
QImage logo(); // logo.jpg
QImage lampRed(); // lamp_red.bmp
QImage lampGreen(); // lamp_green.bmp
QImage emblem(); // tarvosil2.ico: the window's icon

} // namespace pictures
