#pragma once

#include "SadDeclaration.h"

#include "database/ResultSet.h"

namespace tarvix::declarations {

// Reading an article row of a declaration procedure by column name, with the refusals of a
// missing value: "Articolul <n> al declaratiei nu are <column>: nu s-a generat fisierul SAD."
class SadRowReader {
public:
    SadRowReader(const db::ResultSet& rows, int row) : m_rows(rows), m_row(row) {}

    QString text(const char* column) const;
    QDate date(const char* column) const;
    std::optional<Decimal> optionalNumber(const char* column) const;
    Decimal number(const char* column) const;
    // A whole number of packages; missing is nullopt; a fraction is refused.
    std::optional<qint64> packages(const char* column) const;

private:
    [[noreturn]] void refuse(const char* column, const QString& why) const;
    const db::ResultSet& m_rows;
    int m_row;
};

// The goods of an article row: its declaration's date and office, packages, lei value,
// quantity and units, tariff code (refused when missing), name, origin and exchange rate.
SadArticleGoods readArticleGoods(const SadRowReader& row);

} // namespace tarvix::declarations
