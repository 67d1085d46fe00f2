#pragma once
#include "database/Connection.h"
#include <QTableView>
