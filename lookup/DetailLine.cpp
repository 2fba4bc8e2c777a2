#include "lookup/DetailLine.h"
