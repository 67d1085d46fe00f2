#pragma once

#include "session/EditorMode.h"
#include "widgets/DocumentLines.h"

#include <functional>
#include <optional>

namespace tarvix {

// The shared rules' context of a firm document's lines grid: viewing and adding follow the
// editor's mode as it is when asked, the firm and common databases are the session's; the units
// come from `units` over the firm's database (reference data's ArticleUnits::offered).
using FirmUnits = std::function<db::ResultSet(const db::Database& firm, const std::optional<QString>& article)>;
ui::DocumentLines::Context firmLinesContext(std::function<EditorMode()> mode, std::function<bool()> saveHeader,
                                            std::function<void(const QString&)> message, FirmUnits units);

} // namespace tarvix
