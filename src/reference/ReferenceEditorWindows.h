#pragma once

namespace tarvix::ui {
class WindowRegistry;
}

namespace tarvix {

// The general reference table editor, the units of an article and the restrictions of a
// customs code.
void registerReferenceEditorWindows(ui::WindowRegistry& registry);

} // namespace tarvix
