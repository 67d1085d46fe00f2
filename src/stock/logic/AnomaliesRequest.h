#pragma once

#include <QStringList>

namespace tarvix {

// The anomaly list on the kinds of anomaly found, as the choices of its selection box.
struct AnomaliesRequest {
    static constexpr char window[] = "Frm_Anomalii";

    QStringList kinds;
};

// The kinds of anomaly in their fixed order: the view that holds them and the text that stands
// for it in the list's selection box, by which the list finds the view again.
struct AnomalyKind {
    const char* view;
    const char* item;
};
inline constexpr AnomalyKind anomalyKinds[] = {
    {"DiferenteConsum", "Diferente Consum"},
    {"DiferenteUMSupl", "Diferente UM Supl"},
    {"Duplicate_DVOT_Count", "Duplicate DVOT"},
};

} // namespace tarvix
