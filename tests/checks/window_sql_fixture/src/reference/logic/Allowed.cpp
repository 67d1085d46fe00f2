// A subsystem's logic holds its SQL: never reported.
db::ResultSet countries(const db::Database& firm)
{
    return firm.query(QStringLiteral("SELECT Cod, Denumire FROM Tari ORDER BY Cod"));
}
