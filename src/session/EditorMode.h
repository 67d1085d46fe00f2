#pragma once

namespace tarvix {

// How an editor window opens, handed over by the list that opens it.
enum class EditorMode {
    View = 0,
    Modify = 1,
    Add = 2,
    // Modify a delivery that is already closed.
    ModifyClosed = 3,
};

} // namespace tarvix
