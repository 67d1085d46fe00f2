#include "beta/logic/Beta.h"
#include <alpha/logic/AlphaRequest.h>
#include <vector>

int frmBeta() { return AlphaRequest{betaValue()}.value; }
