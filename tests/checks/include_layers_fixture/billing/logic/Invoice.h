#pragma once
#include "session/State.h"
#include "stock/logic/Stock.h"
#include <QDate>
