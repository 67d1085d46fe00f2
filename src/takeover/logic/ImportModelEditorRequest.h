#pragma once

#include "session/EditorMode.h"

#include <QString>

namespace tarvix {

// The import model editor: its mode and the model it opens (empty: a new model).
struct ImportModelEditorRequest {
    static constexpr char window[] = "Frm_Structura_Fisiere";

    EditorMode mode = EditorMode::View;
    QString model;
};

} // namespace tarvix
