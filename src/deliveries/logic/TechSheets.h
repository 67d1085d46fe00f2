#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"

namespace tarvix::deliveries {

// The finished products (articles of group PF) without a technological sheet: Cod_MA_PF,
// Denumire_RO, by code.
db::ResultSet productsWithoutSheet(const db::Database& firm);
// The products with a sheet: Cod_PF and the product's name, by code.
db::ResultSet productsWithSheet(const db::Database& firm);
// Deletes a product's sheet, its header and lines (db::DbError when the database refuses).
void deleteSheet(const db::Database& firm, const db::TechSheetKey& key);

} // namespace tarvix::deliveries
