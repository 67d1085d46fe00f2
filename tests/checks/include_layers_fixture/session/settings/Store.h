#pragma once
#include "../State.h"
#include <QVariant>
