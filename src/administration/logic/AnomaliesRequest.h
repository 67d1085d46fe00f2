#pragma once

#include <QStringList>

namespace tarvix {

// The anomaly list on the kinds of anomaly found, as the choices of its selection box.
struct AnomaliesRequest {
    static constexpr char window[] = "Frm_Anomalii";

    QStringList kinds;
};

} // namespace tarvix
