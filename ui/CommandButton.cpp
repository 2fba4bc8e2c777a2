#include "ui/CommandButton.h"
