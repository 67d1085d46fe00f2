#include "Grid.h"
#include "session/State.h" // crosses
#include "billing/Frm_Bill.h" // crosses
#include "stock/logic/Stock.h" // crosses
#include "firmui/WindowBase.h" // crosses
