#pragma once
#include "database/Connection.h" // crosses
#include <QString>
#include <session/State.h> // crosses
