#include "alpha/logic/AlphaRequest.h"
#include "core/Core.h"
#include "gamma/Missing.h"

int frmGamma() { return AlphaRequest{coreValue()}.value; }
