#include "State.h"
#include "billing/logic/Invoice.h" // crosses
#include "widgets/Grid.h" // crosses
