#pragma once
#include "billing/logic/Invoice.h"
#include "stock/Frm_Stock.h"
#include "widgets/Grid.h"
#include <QDialog>
#include "firmui/WindowBase.h"
