#pragma once

#include "ReportPicker.h"

namespace tarvix::reports {

// The entry list's report picker. `selectedRow` reads the list's selected row when a report is
// run (the list keeps it; nullopt when nothing is selected or the list is gone).
struct EntryReportPickerRequest {
    static constexpr char window[] = "Frm_Intrari_Report";

    PickerRowSource selectedRow;
};

// The delivery list's report picker; the list closes it when it closes.
struct DeliveryReportPickerRequest {
    static constexpr char window[] = "Frm_Iesiri_Report";

    PickerRowSource selectedRow;
};

// The DVOT register's report picker; `selectedRow` reads the register's current row.
struct DvotReportPickerRequest {
    static constexpr char window[] = "Frm_Deblocari_Report";

    PickerRowSource selectedRow;
};

// The DVE register's report picker; `selectedRow` reads the register's current row.
struct DveReportPickerRequest {
    static constexpr char window[] = "Frm_Deblocari_DVE_Report";

    PickerRowSource selectedRow;
};

} // namespace tarvix::reports
