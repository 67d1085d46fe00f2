// The session layer reads the firms and the settings with its SQL: never reported.
const char* firms = "SELECT Nume_Firma FROM Firme WHERE Cod_Fiscal = ?";
