#include "ArticleUnits.h"

#include "database/DbValue.h"
#include "database/Dialect.h"
#include "database/TransactionGuard.h"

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

db::ResultSet ArticleUnits::offered(const db::Database& firm, const std::optional<QString>& article)
{
    if (!article)
        return firm.query(QStringLiteral("SELECT UM, Raport FROM UM_MA_PF WHERE Cod_MA_PF IS NULL"));
    return firm.query(QStringLiteral("SELECT UM, Raport FROM UM_MA_PF WHERE Cod_MA_PF = ? ORDER BY Baza DESC, UM"),
                      {*article});
}

QVariant ArticleUnits::ratio(const db::Database& firm, const QString& article, const QString& unit)
{
    return firm.scalar(QStringLiteral("SELECT Raport FROM UM_MA_PF WHERE Cod_MA_PF = ? AND UM = ?"), {article, unit});
}

std::optional<QString> ArticleUnits::baseUnit(const db::Database& firm, const QString& article)
{
    const db::Dialect& dialect = firm.dialect();
    db::TransactionGuard tx(firm);
    const QVariant unit = firm.scalar(QStringLiteral("SELECT UM FROM UM_MA_PF WHERE %1 = %2 AND Baza = 1")
                                          .arg(dialect.caseInsensitiveText(QStringLiteral("Cod_MA_PF")),
                                               dialect.caseInsensitiveText(QStringLiteral("?"))),
                                      {article});
    tx.commit();
    if (!unit.isValid() || db::DbValue::isNull(unit) || unit.toString().isEmpty())
        return std::nullopt;
    return unit.toString();
}

} // namespace tarvix
