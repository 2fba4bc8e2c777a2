#include "lookup/Summary.h"
