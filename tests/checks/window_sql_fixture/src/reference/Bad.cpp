// A tiny fixture for the window SQL check: a window that reads and writes with SQL text of its
// own; each statement must be reported, at its line.
void Frm_Bad::load()
{
    m_list->setRows(firm.query(QStringLiteral("SELECT Cod, Denumire FROM Tari ORDER BY Cod")));
    QString sql = QStringLiteral("SELECT Cod, Denumire, Regim, "
                                 "Descriere_Lunga ");
    sql += QStringLiteral(" WHERE Regim = ?");
    firm.exec(QStringLiteral("INSERT INTO Tari (Cod) VALUES (?)"), {code});
    firm.exec(QStringLiteral("UPDATE Tari SET Denumire = ?"), {name});
}
