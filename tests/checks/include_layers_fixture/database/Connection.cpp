#include "Connection.h"
#include "session/State.h" // crosses
#include <QTableView> // crosses
