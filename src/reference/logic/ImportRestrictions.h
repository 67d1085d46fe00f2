#pragma once

#include "database/Database.h"

#include <QDate>

namespace tarvix {

// The import restrictions that apply to a customs code on `day`, one row per restriction of
// REST_HS whose code the customs code begins with (a restriction given for a chapter or a
// heading applies to every code under it) and whose period has not ended by then (an empty end
// never ends), by restriction code, type and note. Columns by position: HS_Code, Tip_Cod,
// Tip_Desc, Aplica_La, Data_Inceput, Data_Sfirsit, Nota_DESC, Nota_TEXT, Nota_Cadru_Legal,
// Nota_Exceptii. An empty code has no restrictions. Return_restrictii gives them.
db::ResultSet importRestrictions(const db::Database& common, const QString& customsCode, const QDate& day);

} // namespace tarvix
