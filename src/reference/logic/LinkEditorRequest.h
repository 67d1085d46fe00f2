#pragma once

namespace tarvix {

// The link tree shown: the agreements with the countries that signed them, or the operation
// kinds with their customs regimes.
struct LinkEditorRequest {
    static constexpr char window[] = "FRM_Altele";

    enum class Tree { Agreements, Operations };
    Tree tree = Tree::Agreements;
};

} // namespace tarvix
