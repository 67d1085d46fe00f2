#pragma once

#include "database/Database.h"

#include <QDate>

namespace tarvix::db::procedures {

// Return_UM_Supl: the unit an article's base unit must be. An article whose units (UM_MA_PF)
// mark one as its base unit is counted in that unit, so its UM must be it; an article without
// a base unit among its units may take any unit, and the answer is "0". The code matches
// without regard to case, Romanian letters included. Throws DbError when the read fails.
QString Return_UM_Supl(const Database& firm, const QString& articleCode);

// Return_restrictii: the import restrictions that apply to a customs code on `day`, one row per
// restriction of REST_HS whose code the customs code begins with (a restriction given for a
// chapter or a heading applies to every code under it) and whose period has not ended by then
// (an empty end never ends), by restriction code, type and note. Columns by position:
// HS_Code, Tip_Cod, Tip_Desc, Aplica_La, Data_Inceput, Data_Sfirsit, Nota_DESC, Nota_TEXT,
// Nota_Cadru_Legal, Nota_Exceptii. An empty code has no restrictions.
ResultSet Return_restrictii(const Database& common, const QString& customsCode, const QDate& day);

} // namespace tarvix::db::procedures
