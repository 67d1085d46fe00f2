#pragma once

#include <QString>

namespace tarvix {

// The query builder: its caption and the table it searches; with a table the table box is
// set to it and locked, without one any table can be chosen.
struct QueryBuilderRequest {
    static constexpr char window[] = "Frm_Cautare_Selectie";

    QString caption;
    QString table;
};

} // namespace tarvix
