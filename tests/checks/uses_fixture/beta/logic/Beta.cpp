#include "beta/logic/Beta.h"
#include "core/Core.h"

int betaValue() { return coreValue(); }
