// The database layer holds its SQL: never reported.
const char* tables = "SELECT name FROM Tabele WHERE tip = ?";
