#include "lookup/SearchText.h"
