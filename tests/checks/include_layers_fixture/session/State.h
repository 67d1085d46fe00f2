#pragma once
#include "database/Connection.h"
#include "settings/Store.h"
