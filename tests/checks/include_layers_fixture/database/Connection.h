#pragma once
#include "core/Amount.h"
#include <QSqlDatabase>
