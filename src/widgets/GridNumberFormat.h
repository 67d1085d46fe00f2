#pragma once

#include "core/DisplayFormat.h"

namespace tarvix::ui {

// The grids show their values through the one display formatter that the reports use too.
using GridNumberFormat = tarvix::DisplayFormat;

} // namespace tarvix::ui
