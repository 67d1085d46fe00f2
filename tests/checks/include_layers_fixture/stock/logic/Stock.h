#pragma once
#include "core/Amount.h"
