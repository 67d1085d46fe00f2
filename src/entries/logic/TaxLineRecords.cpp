/*
 * Describes the tax rows of one entry, joined to the lines they belong to, as options for a record
 * set, and words the window's caption. The query reads two tables, but Magazie_Taxare alone is
 * named for writing, and only when the caller asks for an editable set.
 */
#include "TaxLineRecords.h"
#include "core/DisplayFormat.h"

#include <QLocale>

namespace tarvix::entries {

db::RecordSetOptions taxLineOptions(const db::EntryKey& key, bool editable)
{
    // Qualified with c because both joined tables hold the entry's key columns, and a bare name
    // would be ambiguous.
    const db::SqlCondition where = key.condition(QStringLiteral("c"));
    db::RecordSetOptions options;
    // COALESCE lets a line whose article is NULL meet tax rows that store an empty code; a plain
    // comparison with NULL would drop them from the join.
    options.sql =
        QStringLiteral("SELECT t.Document_Pozitia, t.Cod_MA_PF, c.Denumire, c.Cantitate, t.Cod_Taxa, "
                       "t.Baza_Impozitare, t.Procent_Taxa, t.Valoare_Taxa, t.Modalitate_Plata, "
                       "t.Document_Numar, t.Document_Data, t.Cod_Magazie, t.Cod_Intrare "
                       "FROM Magazie_Taxare t INNER JOIN Magazie_Continut c ON t.Document_Numar = c.Document_Numar "
                       "AND t.Document_Data = c.Document_Data AND t.Cod_Magazie = c.Cod_Magazie "
                       "AND t.Cod_Intrare = c.Cod_Intrare AND t.Document_Pozitia = c.Document_Pozitia "
                       "AND t.Cod_MA_PF = COALESCE(c.Cod_MA_PF, '')")
        + where.where();
    options.params = where.params;
    // The key includes Cod_Taxa because one line can carry several taxes, which entry, position
    // and article alone would not tell apart.
    options.keyColumns = {QStringLiteral("Document_Numar"),   QStringLiteral("Document_Data"),
                          QStringLiteral("Cod_Magazie"),      QStringLiteral("Cod_Intrare"),
                          QStringLiteral("Document_Pozitia"), QStringLiteral("Cod_MA_PF"),
                          QStringLiteral("Cod_Taxa")};
    options.orderBy = {{QStringLiteral("Document_Pozitia"), false}, {QStringLiteral("Cod_Taxa"), false}};
    options.lockedColumns = {QStringLiteral("Document_Pozitia"), QStringLiteral("Cod_MA_PF"),
                             QStringLiteral("Denumire"), QStringLiteral("Cantitate")};
    if (editable) {
        options.table = QStringLiteral("Magazie_Taxare");
        options.updatableColumns = {QStringLiteral("Cod_Taxa"), QStringLiteral("Baza_Impozitare"),
                                    QStringLiteral("Procent_Taxa"), QStringLiteral("Valoare_Taxa"),
                                    QStringLiteral("Modalitate_Plata")};
    }
    return options;
}

QString taxLinesCaption(const db::EntryKey& key)
{
    return QStringLiteral("TAXARE PENTRU : ") + key.Document_Numar + QStringLiteral(" / ")
        + DisplayFormat::shortDate(key.Document_Data);
}

} // namespace tarvix::entries
