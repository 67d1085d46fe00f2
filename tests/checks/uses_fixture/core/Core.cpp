#include "Core.h"

int coreValue() { return 1; }
