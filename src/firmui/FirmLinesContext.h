#pragma once

#include "session/EditorMode.h"
#include "widgets/DocumentLines.h"

#include <functional>

namespace tarvix {

// The shared rules' context of a firm document's lines grid: viewing and adding follow the
// editor's mode as it is when asked, the firm and common databases are the session's.
ui::DocumentLines::Context firmLinesContext(std::function<EditorMode()> mode, std::function<bool()> saveHeader,
                                            std::function<void(const QString&)> message);

} // namespace tarvix
