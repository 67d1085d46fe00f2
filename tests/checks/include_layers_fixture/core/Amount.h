#pragma once
#include "database/Connection.h" // crosses
#include <QString>
