/*
 * Turns each document key into a WHERE condition in two forms: SQL with placeholders beside a
 * matching value list, and a literal text for display. The key's fields go column by column into a
 * KeyCondition, which grows both forms together; condition() and textForm() each build a fresh one
 * and take their half. Line keys start from their document's condition and append the position.
 * The declaration group is the exception: its condition() assembles its own trimmed,
 * case-insensitive terms through the Dialect, and only its text form comes from the builder.
 */
#include "DocumentKeys.h"

#include "Dialect.h"
#include "core/TextFold.h"

#include <QStringList>

namespace tarvix::db {

namespace {

// Builds both forms of one key condition, part by part.
class KeyCondition {
public:
    // The dot belongs to the prefix, so alias "a" gives "a.DV_Data" and no alias gives the bare
    // column name.
    explicit KeyCondition(const QString& alias) : m_prefix(alias.isEmpty() ? QString() : alias + QLatin1Char('.')) {}

    // The value is bound exactly as given; only the display text is escaped, so O'Neil is bound
    // unchanged and shown as 'O''Neil'.
    KeyCondition& text(const char* column, const QString& value)
    {
        add(column, value, quoted(value));
        return *this;
    }
    KeyCondition& date(const char* column, const QDate& value)
    {
        // An invalid date has no text to convert, so the display form shows an empty literal in
        // its place.
        const QString text = value.isValid()
            ? QStringLiteral("CONVERT(DATETIME,'%1',120)").arg(value.toString(QStringLiteral("yyyy-MM-dd")))
            : QStringLiteral("''");
        add(column, value, text);
        return *this;
    }
    // A customs office: a missing office, an empty one and one of blanks are the same
    // (missing) office; any other office compares as the column stores it.
    KeyCondition& office(const char* column, const QString& value)
    {
        const QString name = QLatin1String(column);
        // Trimming only decides which branch applies. An office such as " RO1 " is still compared
        // with its blanks, while "  " falls through to the test for a missing office.
        if (!DvGroupKey::part(value).isEmpty()) {
            add(column, value, quoted(value));
            return *this;
        }
        // COALESCE turns Null into an empty text, so one term covers Null, empty and blank
        // offices. The term has no placeholder, so nothing may be added to m_params here or later
        // values would shift to the wrong column.
        m_sql << QStringLiteral("COALESCE(TRIM(%1%2), '') = ''").arg(m_prefix, name);
        m_text << QStringLiteral("COALESCE(LTRIM(RTRIM(%1[%2])),'')=''").arg(m_prefix, name);
        return *this;
    }
    KeyCondition& number(const char* column, int value)
    {
        add(column, value, QString::number(value));
        return *this;
    }
    // Kept apart from number() because a qint64 passed through an int parameter would be cut to
    // the int's range.
    KeyCondition& identity(const char* column, qint64 value)
    {
        add(column, value, QString::number(value));
        return *this;
    }

    // Values bind by position, so the terms are joined in the order they were added, the same
    // order in which add() stored their values.
    SqlCondition condition() const { return {m_sql.join(QStringLiteral(" AND ")), m_params}; }
    // Carries its own WHERE, unlike condition(), where the caller adds it through
    // SqlCondition::where().
    QString textForm() const { return QStringLiteral(" WHERE ") + m_text.join(QStringLiteral(" AND ")); }

private:
    static QString quoted(const QString& value)
    {
        QString inner = value;
        inner.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + inner + QLatin1Char('\'');
    }
    // Adds the placeholder, its value and the literal in one step; this keeps the bound values
    // aligned with the question marks.
    void add(const char* column, const QVariant& value, const QString& literal)
    {
        const QString name = QLatin1String(column);
        m_sql << m_prefix + name + QStringLiteral(" = ?");
        m_params << value;
        m_text << m_prefix + QLatin1Char('[') + name + QStringLiteral("]=") + literal;
    }

    QString m_prefix;
    // Has as many terms as m_text, but can have more than m_params, since a missing office binds
    // no value.
    QStringList m_sql;
    QVariantList m_params;
    QStringList m_text;
};

KeyCondition entry(const EntryKey& k, const QString& alias)
{
    KeyCondition c(alias);
    c.text("Document_Numar", k.Document_Numar)
        .date("Document_Data", k.Document_Data)
        .text("Cod_Magazie", k.Cod_Magazie)
        .text("Cod_Intrare", k.Cod_Intrare);
    return c;
}

// The line key is passed on as its EntryKey base, so the four document columns come first and the
// position is the fifth parameter.
KeyCondition entryLine(const EntryLineKey& k, const QString& alias)
{
    KeyCondition c = entry(k, alias);
    c.number("Document_Pozitia", k.Document_Pozitia);
    return c;
}

// Serves only the text form. It shows the parts as the key holds them, without the trimming and
// case folding that DvGroupKey::condition() applies.
KeyCondition dvGroup(const DvGroupKey& k, const QString& alias)
{
    KeyCondition c(alias);
    c.text("Cod_Vama", k.Cod_Vama)
        .text("Cod_Furnizor", k.Cod_Furnizor)
        .text("Fel_Import", k.Fel_Import)
        .date("DV_Data", k.DV_Data)
        .text("Moneda", k.Moneda)
        .text("Doc_Transport", k.Doc_Transport);
    // No number leaves the column out of the text entirely; a number that is present but empty
    // still adds a term.
    if (k.DV_Numar)
        c.text("DV_Numar", *k.DV_Numar);
    return c;
}

// Binds three values for a named office and two for a missing one, because office() then writes a
// term without a placeholder.
KeyCondition declaration(const DeclarationKey& k, const QString& alias)
{
    KeyCondition c(alias);
    c.text("DV_Numar", k.DV_Numar).date("DV_Data", k.DV_Data).office("Cod_Vama", k.Cod_Vama);
    return c;
}

KeyCondition delivery(const DeliveryKey& k, const QString& alias)
{
    KeyCondition c(alias);
    c.text("Document_Numar", k.Document_Numar)
        .date("Document_Data", k.Document_Data)
        .text("Cod_Magazie_Sursa", k.Cod_Magazie_Sursa)
        .text("Cod_Intrare_Sursa", k.Cod_Intrare_Sursa);
    return c;
}

KeyCondition deliveryLine(const DeliveryLineKey& k, const QString& alias)
{
    KeyCondition c = delivery(k, alias);
    c.number("Pozitia", k.Pozitia);
    return c;
}

KeyCondition exportInvoice(const ExportInvoiceKey& k, const QString& alias)
{
    KeyCondition c(alias);
    c.text("Document_Numar", k.Document_Numar).date("Document_Data", k.Document_Data);
    return c;
}

KeyCondition exemptionInvoice(const ExemptionInvoiceKey& k, const QString& alias)
{
    KeyCondition c(alias);
    c.text("Numar_Factura", k.Numar_Factura).date("Data_Factura", k.Data_Factura);
    return c;
}

} // namespace

SqlCondition EntryKey::condition(const QString& alias) const { return entry(*this, alias).condition(); }
QString EntryKey::textForm(const QString& alias) const { return entry(*this, alias).textForm(); }

SqlCondition EntryLineKey::condition(const QString& alias) const { return entryLine(*this, alias).condition(); }
QString EntryLineKey::textForm(const QString& alias) const { return entryLine(*this, alias).textForm(); }

SqlCondition DvGroupKey::condition(const Dialect& dialect, const QString& alias) const
{
    const QString prefix = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    SqlCondition c;
    QStringList terms;
    // Each text part as the rule takes it, in the form the index on trim(column) serves.
    auto text = [&](const char* column, const QString& value) {
        const QString trimmed = QStringLiteral("trim(%1%2)").arg(prefix, QLatin1String(column));
        const QString wanted = part(value);
        // A missing part must also find stored Nulls, which an equality never matches. This term
        // finds Null, '' and '  ' alike and binds nothing.
        if (wanted.isEmpty()) {
            terms << QStringLiteral("COALESCE(%1, '') = ''").arg(trimmed);
            return;
        }
        // One value is bound for this term, so the text the dialect returns must hold exactly one
        // placeholder.
        terms << dialect.caseInsensitiveEquals(trimmed, wanted);
        c.params << wanted;
    };
    // The date first, as the index holds it.
    if (DV_Data.isValid()) {
        // Equality with Null is never true in SQL, so a missing date needs the IS NULL term below
        // instead of a bound value.
        terms << prefix + QStringLiteral("DV_Data = ?");
        c.params << DV_Data;
    } else {
        terms << prefix + QStringLiteral("DV_Data IS NULL");
    }
    text("Cod_Vama", Cod_Vama);
    text("Cod_Furnizor", Cod_Furnizor);
    text("Fel_Import", Fel_Import);
    text("Moneda", Moneda);
    text("Doc_Transport", Doc_Transport);
    // Without a number the group spans all numbers; an empty number given restricts it to entries
    // whose number is missing or blank.
    if (DV_Numar)
        text("DV_Numar", *DV_Numar);
    // The parentheses let a caller combine the group with other terms, for instance under OR or
    // NOT, without changing its meaning.
    c.sql = QStringLiteral("(") + terms.join(QStringLiteral(" AND ")) + QStringLiteral(")");
    return c;
}

QString DvGroupKey::identity() const
{
    // Trims before folding, by the same part() that condition() uses, so memory and SQL agree on
    // which blanks count.
    const auto folded = [](const QString& text) { return TextFold::fold(part(text)); };
    // The separator keeps neighbouring parts distinct: "A1" with "B" and "A" with "1B" would
    // otherwise join to the same text. Missing parts and an invalid date stay as empty places, so
    // each part keeps its position.
    return QStringList{folded(Cod_Vama), folded(Cod_Furnizor), folded(Fel_Import), DV_Data.toString(Qt::ISODate),
                       folded(Moneda),   folded(Doc_Transport)}
        .join(QChar(0x1f));
}

// Strips spaces only, where QString::trimmed() would also take tabs and line breaks that SQL's
// trim() leaves. For "  F1 " the bounds move to 2 and 4, giving "F1"; for a text of blanks they
// meet at the end and the result is empty.
QString DvGroupKey::part(const QString& text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

QString DvGroupKey::textForm(const QString& alias) const { return dvGroup(*this, alias).textForm(); }

SqlCondition DeclarationKey::condition(const QString& alias) const { return declaration(*this, alias).condition(); }

QString DeclarationKey::officeGroup(const Dialect& dialect, const QString& column)
{
    // A Null office makes the WHEN test unknown and falls to ELSE, which returns that same Null;
    // empty and blank offices become Null in THEN. Other offices keep their stored text, blanks
    // included.
    return dialect.caseInsensitiveText(QStringLiteral("CASE WHEN TRIM(%1) = '' THEN NULL ELSE %1 END").arg(column));
}
QString DeclarationKey::textForm(const QString& alias) const { return declaration(*this, alias).textForm(); }

SqlCondition DeliveryKey::condition(const QString& alias) const { return delivery(*this, alias).condition(); }
QString DeliveryKey::textForm(const QString& alias) const { return delivery(*this, alias).textForm(); }

SqlCondition DeliveryLineKey::condition(const QString& alias) const { return deliveryLine(*this, alias).condition(); }
QString DeliveryLineKey::textForm(const QString& alias) const { return deliveryLine(*this, alias).textForm(); }

SqlCondition TechSheetKey::condition(const QString& alias) const
{
    // The builder is a temporary, which is sound because the chain ends in condition(), and that
    // returns its result by value.
    return KeyCondition(alias).text("Cod_PF", Cod_PF).condition();
}
QString TechSheetKey::textForm(const QString& alias) const
{
    return KeyCondition(alias).text("Cod_PF", Cod_PF).textForm();
}

SqlCondition ConsumptionRowKey::condition(const QString& alias) const
{
    return KeyCondition(alias).identity("ID", ID).condition();
}
QString ConsumptionRowKey::textForm(const QString& alias) const
{
    return KeyCondition(alias).identity("ID", ID).textForm();
}

SqlCondition ExportInvoiceKey::condition(const QString& alias) const { return exportInvoice(*this, alias).condition(); }
QString ExportInvoiceKey::textForm(const QString& alias) const { return exportInvoice(*this, alias).textForm(); }

SqlCondition ExemptionInvoiceKey::condition(const QString& alias) const
{
    return exemptionInvoice(*this, alias).condition();
}
QString ExemptionInvoiceKey::textForm(const QString& alias) const { return exemptionInvoice(*this, alias).textForm(); }

} // namespace tarvix::db
