#include "ui/PictureBox.h"
