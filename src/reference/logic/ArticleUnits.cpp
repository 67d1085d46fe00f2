#include "ArticleUnits.h"

#include "database/Dialect.h"

namespace tarvix {

db::RecordSetOptions ArticleUnits::options(const db::Database& firm, const QString& article, const QString& baseUnit)
{
    const db::Dialect& dialect = firm.dialect();
    db::RecordSetOptions options;
    // The expression names the base unit the editor knows: the last one saved.
    options.sql = QStringLiteral("SELECT Cod_MA_PF, UM, Baza, Raport, "
                                 "'1 ' || UM || ' = ' || substr(%1, 1, 24) || ' ' || CAST(? AS TEXT) AS Expresie "
                                 "FROM UM_MA_PF WHERE %2 = %3 ORDER BY Baza DESC, UM")
                      .arg(dialect.decimalText(QStringLiteral("Raport"), 6),
                           dialect.caseInsensitiveText(QStringLiteral("Cod_MA_PF")),
                           dialect.caseInsensitiveText(QStringLiteral("CAST(? AS TEXT)")));
    options.params = {baseUnit, article};
    options.table = QStringLiteral("UM_MA_PF");
    options.keyColumns = {QStringLiteral("Cod_MA_PF"), QStringLiteral("UM")};
    options.updatableColumns = {QStringLiteral("Cod_MA_PF"), QStringLiteral("UM"), QStringLiteral("Baza"),
                                QStringLiteral("Raport")};
    return options;
}

} // namespace tarvix
