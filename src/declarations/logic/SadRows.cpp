/*
 * Converts one row of a declaration query into typed article goods, refusing the run when a needed
 * value is absent or malformed. The reader's methods build on each other: packages and number go
 * through optionalNumber, and their failures end in a SadRefusal that names the article. Texts and
 * dates are lenient, giving an empty result for NULL. The reader keeps a reference to the result
 * set, which must outlive it.
 */
#include "SadRows.h"

#include "database/DbValue.h"

namespace tarvix::declarations {

QString SadRowReader::text(const char* column) const
{
    const QVariant v = m_rows.value(m_row, QLatin1String(column));
    return db::DbValue::isNull(v) ? QString() : v.toString();
}

QDate SadRowReader::date(const char* column) const
{
    const QVariant v = m_rows.value(m_row, QLatin1String(column));
    if (db::DbValue::isNull(v))
        return {};
    // A driver may deliver a real date or a text. For text the first ten characters are parsed, so
    // "2024-04-08 10:30:00" gives 8 April 2024; a text that does not parse gives an invalid date,
    // not a refusal.
    if (v.canConvert<QDate>() && v.toDate().isValid())
        return v.toDate();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

std::optional<Decimal> SadRowReader::optionalNumber(const char* column) const
{
    const QVariant v = m_rows.value(m_row, QLatin1String(column));
    if (db::DbValue::isNull(v))
        return std::nullopt;
    // Optional covers NULL only: a value that is present but is not a number is refused.
    const auto number = Decimal::fromVariant(v);
    if (!number)
        refuse(column, QStringLiteral("un numar valid"));
    return number;
}

Decimal SadRowReader::number(const char* column) const
{
    const auto n = optionalNumber(column);
    // refuse does not return, so the dereference below is reached only with a value.
    if (!n)
        refuse(column, QString());
    return *n;
}

std::optional<qint64> SadRowReader::packages(const char* column) const
{
    const auto n = optionalNumber(column);
    if (!n)
        return std::nullopt;
    // Compares the value with its whole part: 12 and 12.0 pass, 12.5 is refused.
    if (n->round(0, Decimal::Rounding::TowardZero) != *n)
        throw SadRefusal(QStringLiteral("Articolul %1 al declaratiei are %2 colete: numarul de colete trebuie sa fie "
                                        "intreg. Nu s-a generat fisierul SAD.")
                             .arg(m_row + 1)
                             .arg(n->toShortString()));
    return n->toString(0).toLongLong();
}

void SadRowReader::refuse(const char* column, const QString& why) const
{
    // An empty reason gives "nu are Valoare_Lei", otherwise "nu are un numar valid in
    // Valoare_Lei". The article number is the row's position counted from 1, so it relies on the
    // order of the rows.
    throw SadRefusal(QStringLiteral("Articolul %1 al declaratiei nu are %2%3: nu s-a generat fisierul SAD.")
                         .arg(m_row + 1)
                         .arg(why.isEmpty() ? QString::fromLatin1(column) : why + QStringLiteral(" in "),
                              why.isEmpty() ? QString() : QString::fromLatin1(column)));
}

// Reading stops at the first refused column, so one refusal names one problem. A missing package
// count stays empty, and missing texts, dates or units pass.
SadArticleGoods readArticleGoods(const SadRowReader& r)
{
    SadArticleGoods g;
    g.DV_Data = r.date("DV_Data");
    g.Cod_Vama = r.text("Cod_Vama");
    g.Colete = r.packages("Colete");
    g.Valoare_Lei = r.number("Valoare_Lei");
    g.cantitate = r.number("cantitate");
    g.UM = r.text("UM");
    g.UM_SUPL = r.text("UM_SUPL");
    g.Cod_vamal = r.text("Cod_vamal");
    // number is called for its refusal and its result is dropped; a code that is present stays
    // text and is not parsed.
    if (g.Cod_vamal.isEmpty())
        r.number("Cod_vamal"); // refuses: a missing tariff code
    g.Denumire = r.text("Denumire");
    g.Tara_origine = r.text("Tara_origine");
    g.Curs_Schimb = r.number("Curs_Schimb");
    return g;
}

} // namespace tarvix::declarations
