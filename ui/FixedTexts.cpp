#include "ui/FixedTexts.h"
