#include "lookup/ListEntry.h"
