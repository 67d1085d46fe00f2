#pragma once
#include "widgets/Grid.h"
#include "session/State.h"
#include "billing/logic/Invoice.h" // crosses
#include "stock/Frm_Stock.h" // crosses
