#pragma once
#include "stock/logic/Stock.h"
#include <QWidget>
#include <widgets/Grid.h>
