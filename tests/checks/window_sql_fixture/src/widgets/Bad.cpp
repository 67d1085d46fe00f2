// The UI kit asks no database itself [brackets]; and semicolons keep the line numbers right.
void Grid::units() { rows = db.query(QStringLiteral("DELETE FROM UM_MA_PF")); }
