#include "DutyChains.h"

#include "DutyRules.h"
#include "EntryValues.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/Dialect.h"
#include "database/TransactionGuard.h"
#include "database/procedures/ProcedureRegistry.h"

#include <QHash>
#include <QMap>

namespace tarvix::entries {

using db::Database;
using db::DbError;
using db::DbValue;
using db::ResultSet;
using db::SqlCondition;

namespace {

constexpr auto kRoundHalfUp = Decimal::Rounding::HalfAwayFromZero;

// The columns of a line as the duty steps read it, with its header's.
enum LineColumn {
    LNumar,
    LData,
    LMagazie,
    LIntrare,
    LPozitia,
    LArticol,
    LCantitate,
    LPret,
    LValuta,
    LLei,
    LProcTaxe,
    LProcComision,
    LProcTva,
    LProcAltele,
    LCodVamal,
    LTara,
    LPreferinte,
    LScutire,
    LAditional,
    LArtDv,
    LFelImport,
    LSuspensiva,
    LCurs,
    LAccize,
};

const QString kLineJoin = QStringLiteral(
    " FROM Magazie_Antet a JOIN Magazie_Continut c ON c.Document_Numar = a.Document_Numar "
    "AND c.Document_Data = a.Document_Data AND c.Cod_Magazie = a.Cod_Magazie AND c.Cod_Intrare = a.Cod_Intrare");
const QString kLineOrder =
    QStringLiteral(" ORDER BY c.Document_Numar, c.Document_Data, c.Cod_Magazie, c.Cod_Intrare, c.Document_Pozitia");
// The rows (headers or tax rows) of the scope's headers, by the header key: the table's key index
// serves it, so a group reads its own rows and not the whole firm's.
const QString kOfScopeHeaders =
    QStringLiteral("(Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare) IN (SELECT a.Document_Numar, "
                   "a.Document_Data, a.Cod_Magazie, a.Cod_Intrare FROM Magazie_Antet a WHERE %1)");

ResultSet scopeLines(const Database& firm, const duty::Scope& scope)
{
    return firm.query(
        QStringLiteral("SELECT c.Document_Numar, c.Document_Data, c.Cod_Magazie, c.Cod_Intrare, c.Document_Pozitia, "
                       "c.Cod_MA_PF, c.Cantitate_Supl, c.PretUnitar_Valuta, c.Valoare_Valuta, c.Valoare_Lei, "
                       "c.Proc_Taxe, c.Proc_Comision, c.Proc_TVA, c.Proc_Altele, c.Cod_Vamal, c.Tara_Origine, "
                       "c.Preferinte, c.Scutire, c.ASY_Aditional, c.Art_DV, a.Fel_Import, a.OP_SUSPENSIVA, "
                       "a.Curs_Schimb, c.Valoare_Accize")
            + kLineJoin + QStringLiteral(" WHERE ") + scope.headers.sql + kLineOrder,
        scope.headers.params);
}

std::optional<Decimal> storedNumber(const QVariant& value)
{
    return DbValue::isNull(value) ? std::nullopt : Decimal::fromVariant(value);
}

// The scope's tax rows in the order of the line key and the tax code: the line key, Cod_MA_PF,
// Cod_Taxa, Valoare_Taxa, Baza_Impozitare, Procent_Taxa.
ResultSet scopeTaxRows(const Database& firm, const duty::Scope& scope)
{
    return firm.query(
        QStringLiteral("SELECT Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, Cod_MA_PF, "
                       "Cod_Taxa, Valoare_Taxa, Baza_Impozitare, Procent_Taxa FROM Magazie_Taxare WHERE ")
            + kOfScopeHeaders.arg(scope.headers.sql)
            + QStringLiteral(" ORDER BY Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, "
                             "Cod_Taxa"),
        scope.headers.params);
}

// The line key of a row read by scopeLines (or any row that starts with the five key columns).
QVariantList lineKeyOf(const ResultSet& rows, int row)
{
    return {rows.value(row, 0), DbValue::toDate(rows.value(row, 1)), rows.value(row, 2), rows.value(row, 3),
            rows.value(row, 4)};
}

QString lineKeyText(const ResultSet& rows, int row)
{
    return QStringList{rows.value(row, 0).toString(), DbValue::toDate(rows.value(row, 1)).toString(Qt::ISODate),
                       rows.value(row, 2).toString(), rows.value(row, 3).toString(), rows.value(row, 4).toString()}
        .join(QChar(0x1f));
}

// The article of each tax row (scopeTaxRows) by its line (scopeLines): -1 for a row whose line
// has no article, or another article code than the row's.
QList<int> taxRowArticles(const ResultSet& lines, const ResultSet& taxes)
{
    QHash<QString, int> lineAt;
    for (int i = 0; i < lines.rowCount(); ++i)
        lineAt.insert(lineKeyText(lines, i), i);
    QList<int> articles;
    for (int i = 0; i < taxes.rowCount(); ++i) {
        const int line = lineAt.value(lineKeyText(taxes, i), -1);
        const bool sameArticle = line >= 0
            && lines.value(line, LArticol).toString().trimmed().toCaseFolded()
                == taxes.value(i, 5).toString().trimmed().toCaseFolded();
        articles << (sameArticle && !DbValue::isNull(lines.value(line, LArtDv)) ? lines.value(line, LArtDv).toInt()
                                                                                : -1);
    }
    return articles;
}

const QString kLineKeyWhere = QStringLiteral(
    " WHERE Document_Numar = ? AND Document_Data = ? AND Cod_Magazie = ? AND Cod_Intrare = ? AND Document_Pozitia = ?");

void updateLine(const Database& firm, const QString& assignments, QVariantList values, const QVariantList& key)
{
    values += key;
    firm.exec(QStringLiteral("UPDATE Magazie_Continut SET ") + assignments + kLineKeyWhere, values);
}

QVariantList groupParams(const db::DvGroupKey& group)
{
    return {group.Cod_Vama,   group.Cod_Furnizor,
            group.Fel_Import, group.DV_Data.isValid() ? QVariant(group.DV_Data) : QVariant(),
            group.Moneda,     group.Doc_Transport};
}

void call(const Database& firm, const QString& procedure, const QVariantList& params)
{
    db::ProcedureRegistry::instance().call(firm, procedure, params);
}

// How the taxes of the lines are paid: the entry kinds' tax rows and the additional codes'
// rules, read once per kind and code.
class PaymentSources {
public:
    explicit PaymentSources(const Database& firm) : m_firm(firm) { }

    TaxPayment of(const QVariant& kind, const QVariant& additional, bool suspensive, const QString& tax)
    {
        TaxPaymentSources sources;
        sources.suspensive = suspensive;
        const Rows& kindRows = rowsOf(m_kinds, kind.toString(),
                                      QStringLiteral("SELECT Taxe_Cod, ModPlata_COD, Procent_Aplicare "
                                                     "FROM FEL_INTRARI_CONTINUT WHERE COD_INTERN = ?"));
        // A kind's row: its mode, its percentage.
        if (const auto it = kindRows.constFind(tax); it != kindRows.constEnd())
            sources.kind = TaxPayment{it->value(0), storedNumber(it->value(1)).value_or(Decimal(100))};
        if (const auto it = kindRows.constFind(kDutyTax); it != kindRows.constEnd())
            sources.kindDutyMode = it->value(0);
        const Rows& codeRows =
            rowsOf(m_additional, additional.toString(),
                   QStringLiteral("SELECT Aditional_Taxa, Aditional_MP_DEF, Aditional_MP, Aditional_Procent_Aplicare "
                                  "FROM ASY_Aditional_MP WHERE Aditional_COD = ?"));
        // A code's rule: its mode on release, its mode under a suspensive operation, its percentage.
        if (const auto it = codeRows.constFind(tax); it != codeRows.constEnd()) {
            sources.additionalDefinite = it->value(0);
            sources.additionalSuspended = it->value(1);
            sources.additionalApplies = storedNumber(it->value(2)).value_or(Decimal(100));
        }
        return taxPayment(sources);
    }

private:
    using Rows = QHash<QString, QVariantList>; // by tax code: the row's columns after the code
    const Rows& rowsOf(QHash<QString, Rows>& cache, const QString& code, const QString& sql)
    {
        const QString folded = code.trimmed().toCaseFolded();
        if (const auto it = cache.constFind(folded); it != cache.constEnd())
            return *it;
        Rows rows;
        if (!folded.isEmpty()) {
            const ResultSet found = m_firm.query(sql, {code.trimmed()});
            for (int i = 0; i < found.rowCount(); ++i) {
                QVariantList after;
                for (int column = 1; column < found.fieldCount(); ++column)
                    after << found.value(i, column);
                rows.insert(found.value(i, 0).toString().trimmed(), after);
            }
        }
        return *cache.insert(folded, rows);
    }

    Database m_firm;
    QHash<QString, Rows> m_kinds;
    QHash<QString, Rows> m_additional;
};

// The group's lines and tax rows by declaration article, in the order of the line key (and then
// the tax code): what the rounding adjustment works out and places.
struct GroupArticles {
    ResultSet lines, taxes;
    QMap<int, QList<int>> linesOf; // by article number: rows of `lines`
    QMap<int, QList<int>> taxesOf; // … rows of `taxes`
};

GroupArticles groupArticles(const Database& firm, const duty::Scope& scope)
{
    GroupArticles group{scopeLines(firm, scope), scopeTaxRows(firm, scope), {}, {}};
    for (int i = 0; i < group.lines.rowCount(); ++i)
        if (!DbValue::isNull(group.lines.value(i, LArtDv)))
            group.linesOf[group.lines.value(i, LArtDv).toInt()] << i;
    const QList<int> taxArticles = taxRowArticles(group.lines, group.taxes);
    for (int i = 0; i < group.taxes.rowCount(); ++i)
        if (taxArticles.at(i) >= 0)
            group.taxesOf[taxArticles.at(i)] << i;
    return group;
}

} // namespace

namespace duty {

Scope groupScope(const Database& firm, const db::DvGroupKey& group)
{
    db::DvGroupKey six = group;
    six.DV_Numar.reset();
    return {six.condition(firm.dialect(), QStringLiteral("a")), group.identity()};
}

Scope documentScope(const db::EntryKey& key)
{
    return {key.condition(QStringLiteral("a")),
            QStringList{QStringLiteral("document"), key.Document_Numar.toCaseFolded(),
                        key.Document_Data.toString(Qt::ISODate), key.Cod_Magazie.toCaseFolded(),
                        key.Cod_Intrare.toCaseFolded()}
                .join(QChar(0x1f))};
}

void refuseValidated(const Database& firm, const Scope& scope, const QString& procedure)
{
    const QVariant validated =
        firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Magazie_Antet a WHERE ") + scope.headers.sql
                        + QStringLiteral(" AND a.Validat IS NOT NULL AND a.Validat <> 0"),
                    scope.headers.params);
    if (validated.toInt() > 0)
        throw DbError(QStringLiteral("%1: documentul este VALIDAT, nu se poate modifica.").arg(procedure));
}

void deleteTaxRows(const Database& firm, const Scope& scope, bool zeroOnly)
{
    firm.exec(QStringLiteral("DELETE FROM Magazie_Taxare WHERE ") + kOfScopeHeaders.arg(scope.headers.sql)
                  + (zeroOnly ? QStringLiteral(" AND Valoare_Taxa = 0") : QString()),
              scope.headers.params);
}

// Rule: as the document form (EntryValues.h): currency value = quantity x unit price, lei value
// = currency value x rate, each rounded; the added amount in lei shared over all the lines of
// the scope by their currency value.
void recalculateValues(const Database& firm, const Scope& scope, const ValueInputs& inputs, const QString& procedure)
{
    if (inputs.rate.sign() <= 0)
        throw DbError(QStringLiteral("%1: cursul de schimb trebuie sa fie mai mare decat 0.").arg(procedure));
    const ResultSet lines = scopeLines(firm, scope);
    if (lines.isEmpty())
        return;
    QList<Decimal> currencyValues;
    for (int i = 0; i < lines.rowCount(); ++i) {
        const auto quantity = storedNumber(lines.value(i, LCantitate));
        const auto price = storedNumber(lines.value(i, LPret));
        currencyValues << (quantity && price ? lineCurrencyValue(*quantity, *price, inputs.currencyDecimals)
                                             : storedNumber(lines.value(i, LValuta)).value_or(Decimal()));
    }
    QList<Decimal> shares(lines.rowCount());
    if (!inputs.addedAmount.isZero()) {
        if (inputs.addedRate.sign() <= 0)
            throw DbError(
                QStringLiteral("%1: cursul costului suplimentar trebuie sa fie mai mare decat 0.").arg(procedure));
        const auto shared = shareByWeight(addedAmountInLei(inputs.addedAmount, inputs.addedRate, inputs.leiDecimals),
                                          currencyValues, inputs.leiDecimals);
        if (!shared)
            throw DbError(QStringLiteral("%1: costul suplimentar nu se poate repartiza: pozitiile nu au valoare.")
                              .arg(procedure));
        shares = *shared;
    }
    for (int i = 0; i < lines.rowCount(); ++i) {
        const Decimal lei = lineLeiValue(currencyValues.at(i), inputs.rate, inputs.leiDecimals) + shares.at(i);
        if (storedNumber(lines.value(i, LValuta)) == currencyValues.at(i) && storedNumber(lines.value(i, LLei)) == lei)
            continue; // already so
        updateLine(firm, QStringLiteral("Valoare_Valuta = ?, Valoare_Lei = ?"),
                   {currencyValues.at(i).toVariant(), lei.toVariant()}, lineKeyOf(lines, i));
    }
    QVariantList params = {inputs.rate.toVariant()};
    params += scope.headers.params;
    firm.exec(QStringLiteral("UPDATE Magazie_Antet SET Curs_Schimb = ? WHERE ") + kOfScopeHeaders.arg(scope.headers.sql)
                  + QStringLiteral(" AND (Curs_Schimb IS NULL OR Curs_Schimb <> ?)"),
              params + QVariantList{inputs.rate.toVariant()});
}

// Rule (DutyRules.h): per line with a lei value, one tax row per tax whose rate the line has:
// duty, commission and other taxes on the value (a typed excise amount instead of the other
// taxes' rate), VAT on the value plus those three; each at the rate times the part that applies,
// in the payment mode of taxPayment.
void writeTaxRows(const Database& firm, const Scope& scope, int leiDecimals)
{
    const ResultSet lines = scopeLines(firm, scope);
    PaymentSources payments(firm);
    // The rows go in by statements of many rows each.
    constexpr int kRowsPerStatement = 200;
    const QString insert = QStringLiteral(
        "INSERT INTO Magazie_Taxare (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, "
        "Cod_MA_PF, Cod_Taxa, Baza_Impozitare, Procent_Taxa, Valoare_Taxa, Modalitate_Plata) VALUES ");
    const QString oneRow = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    QVariantList pending;
    int pendingRows = 0;
    auto flush = [&] {
        if (pendingRows == 0)
            return;
        firm.exec(insert + QStringList(pendingRows, oneRow).join(QStringLiteral(", ")), pending);
        pending.clear();
        pendingRows = 0;
    };
    for (int i = 0; i < lines.rowCount(); ++i) {
        const auto value = storedNumber(lines.value(i, LLei));
        if (!value)
            continue;
        const QVariant kind = lines.value(i, LFelImport);
        const QVariant additional = lines.value(i, LAditional);
        const bool suspensive =
            !DbValue::isNull(lines.value(i, LSuspensiva)) && lines.value(i, LSuspensiva).toInt() != 0;
        const QVariant article =
            DbValue::isNull(lines.value(i, LArticol)) ? QVariant(QStringLiteral("")) : lines.value(i, LArticol);
        auto add = [&](const QString& tax, const Decimal& base, const QVariant& percent, const Decimal& amount,
                       const QVariant& mode) {
            pending += lineKeyOf(lines, i);
            // Procent_Taxa keeps the percentage whole: 14 decimals, a rate's 6 and a part's 6 over 100.
            pending << article << tax << base.toVariant()
                    << (percent.isNull() ? QVariant() : firm.dialect().storedNumber(*Decimal::fromVariant(percent), 14).toVariant())
                    << amount.toVariant() << mode;
            if (++pendingRows == kRowsPerStatement)
                flush();
            return amount;
        };
        auto write = [&](const QString& tax, const Decimal& base, const Decimal& rate) {
            const TaxPayment payment = payments.of(kind, additional, suspensive, tax);
            const Decimal percent = effectivePercent(rate, payment.applies);
            return add(tax, base, percent.toVariant(), taxAmount(base, percent, leiDecimals), payment.mode);
        };
        Decimal duty, commission, other;
        if (const auto rate = storedNumber(lines.value(i, LProcTaxe)))
            duty = write(kDutyTax, *value, *rate);
        if (const auto rate = storedNumber(lines.value(i, LProcComision)))
            commission = write(kCommissionTax, *value, *rate);
        const TaxPayment otherPayment = payments.of(kind, additional, suspensive, kOtherTax);
        if (const auto typed = typedExcise(storedNumber(lines.value(i, LAccize)), otherPayment.applies, leiDecimals))
            other = add(kOtherTax, *value, QVariant(), *typed, otherPayment.mode);
        else if (const auto rate = storedNumber(lines.value(i, LProcAltele)))
            other = write(kOtherTax, *value, *rate);
        if (const auto rate = storedNumber(lines.value(i, LProcTva)))
            write(kVatTax, vatBase(*value, duty, commission, other), *rate);
    }
    flush();
}

// Rule (DutyRules.h, articleNumbers): article numbers per declaration, in the order of the line
// key, by customs code, origin, preference, exemption and additional code (and document when
// kept apart).
void numberArticles(const Database& firm, const Scope& scope, bool perDocument)
{
    const ResultSet lines = scopeLines(firm, scope);
    QList<ArticleLine> articles;
    for (int i = 0; i < lines.rowCount(); ++i) {
        ArticleLine line;
        if (perDocument)
            line.document = lineKeyText(lines, i).section(QChar(0x1f), 0, 3);
        line.tariffCode = lines.value(i, LCodVamal).toString();
        line.origin = lines.value(i, LTara).toString();
        line.preference = lines.value(i, LPreferinte).toString();
        line.exemption = DbValue::isNull(lines.value(i, LScutire)) ? 0 : lines.value(i, LScutire).toInt();
        line.additionalCode = lines.value(i, LAditional).toString();
        articles << line;
    }
    const QList<int> numbers = articleNumbers(articles);
    for (int i = 0; i < lines.rowCount(); ++i)
        if (lines.value(i, LArtDv).toInt() != numbers.at(i) || DbValue::isNull(lines.value(i, LArtDv)))
            updateLine(firm, QStringLiteral("Art_DV = ?"), {numbers.at(i)}, lineKeyOf(lines, i));
}

// Rule: the parcel of a declaration for the Rovev customs office gives each line of the group its
// own position (Nr_LUGO), 1, 2, … in the order of the line key (entry, then position), whatever
// article the line belongs to. Only a number that differs is written.
void numberParcelLines(const Database& firm, const Scope& scope)
{
    const ResultSet lines = firm.query(
        QStringLiteral("SELECT c.Document_Numar, c.Document_Data, c.Cod_Magazie, c.Cod_Intrare, c.Document_Pozitia, "
                       "c.Nr_LUGO")
            + kLineJoin + QStringLiteral(" WHERE ") + scope.headers.sql + kLineOrder,
        scope.headers.params);
    for (int i = 0; i < lines.rowCount(); ++i) {
        const QVariant stored = lines.value(i, 5);
        if (DbValue::isNull(stored) || stored.toInt() != i + 1)
            updateLine(firm, QStringLiteral("Nr_LUGO = ?"), {i + 1}, lineKeyOf(lines, i));
    }
}

// Rule (DutyRules.h, vatBase): the base of a line's duty, commission and other taxes is its lei
// value as it stands after the rounding adjustment; the VAT base is that value plus the line's
// duty, commission and other taxes as they stand.
void setTaxableBases(const Database& firm, const Scope& scope, int leiDecimals)
{
    const ResultSet lines = scopeLines(firm, scope);
    const ResultSet taxes = scopeTaxRows(firm, scope);
    struct LineTaxes {
        Decimal duty, commission, other;
    };
    QHash<QString, LineTaxes> lineTaxes;
    for (int i = 0; i < taxes.rowCount(); ++i) {
        const QString kind = taxKindOf(taxes.value(i, 6).toString());
        const Decimal amount = storedNumber(taxes.value(i, 7)).value_or(Decimal());
        LineTaxes& line = lineTaxes[lineKeyText(taxes, i)];
        if (kind == kDutyTax)
            line.duty += amount;
        else if (kind == kCommissionTax)
            line.commission += amount;
        else if (kind != kVatTax)
            line.other += amount;
    }
    QHash<QString, Decimal> values;
    for (int i = 0; i < lines.rowCount(); ++i)
        values.insert(lineKeyText(lines, i),
                      storedNumber(lines.value(i, LLei)).value_or(Decimal()).round(leiDecimals, kRoundHalfUp));
    // Only a base that differs is written.
    for (int i = 0; i < taxes.rowCount(); ++i) {
        const QString line = lineKeyText(taxes, i);
        const QString tax = taxes.value(i, 6).toString();
        const LineTaxes added = lineTaxes.value(line);
        const Decimal base = taxKindOf(tax) == kVatTax
            ? vatBase(values.value(line), added.duty, added.commission, added.other)
            : values.value(line);
        if (storedNumber(taxes.value(i, 8)) == base)
            continue;
        QVariantList params = {base.toVariant()};
        params += lineKeyOf(taxes, i);
        params << taxes.value(i, 5) << tax;
        firm.exec(QStringLiteral("UPDATE Magazie_Taxare SET Baza_Impozitare = ?") + kLineKeyWhere
                      + QStringLiteral(" AND Cod_MA_PF = ? AND Cod_Taxa = ?"),
                  params);
    }
}

// Rule (DutyRules.h, articleDifferences): per declaration article, the differences of its value,
// duty, commission and VAT, each worked out on what the ones before leave.
ResultSet roundingDifferences(const Database& firm, const db::DvGroupKey& group, int leiDecimals, int taxDecimals)
{
    const GroupArticles articles = groupArticles(firm, groupScope(firm, group));
    ResultSet differences({QStringLiteral("Art_DV"), QStringLiteral("DIF_Valoare"), QStringLiteral("DIF_Taxa"),
                           QStringLiteral("DIF_Comision"), QStringLiteral("DIF_TVA")});
    // A tax row belongs to an article through its line, so the lines' articles are all of them.
    for (auto it = articles.linesOf.constBegin(); it != articles.linesOf.constEnd(); ++it) {
        const int article = it.key();
        const QList<int>& lineRows = *it;
        QList<ArticleLineFigures> lines;
        QHash<QString, int> lineAt;
        for (int i : lineRows) {
            const auto currency = storedNumber(articles.lines.value(i, LValuta));
            const auto rate = storedNumber(articles.lines.value(i, LCurs));
            ArticleLineFigures figures;
            if (currency && rate)
                figures.exactValue = *currency * *rate;
            figures.value = storedNumber(articles.lines.value(i, LLei));
            lineAt.insert(lineKeyText(articles.lines, i), int(lines.size()));
            lines << figures;
        }
        QList<ArticleTaxRow> rows;
        for (int i : articles.taxesOf.value(article)) {
            ArticleTaxRow row;
            row.line = lineAt.value(lineKeyText(articles.taxes, i), -1);
            row.kind = taxKindOf(articles.taxes.value(i, 6).toString());
            row.amount = storedNumber(articles.taxes.value(i, 7));
            row.percent = storedNumber(articles.taxes.value(i, 9)).value_or(Decimal());
            rows << row;
        }
        const ArticleDifferences d = articleDifferences(lines, rows, leiDecimals, taxDecimals);
        differences.appendRow(
            {article, d.value.toVariant(), d.duty.toVariant(), d.commission.toVariant(), d.vat.toVariant()});
    }
    return differences;
}

} // namespace duty

bool groupValidated(const Database& firm, const db::DvGroupKey& group)
{
    try {
        duty::refuseValidated(firm, duty::groupScope(firm, group), QString());
    } catch (const DbError&) {
        return true;
    }
    return false;
}

void applyRoundingDifferences(const Database& firm, const db::DvGroupKey& group, int leiDecimals, int taxDecimals)
{
    const ResultSet differences = duty::roundingDifferences(firm, group, leiDecimals, taxDecimals);
    if (differences.isEmpty())
        return;
    // The group's lines and tax rows by article, read once.
    const GroupArticles articles = groupArticles(firm, duty::groupScope(firm, group));
    const QList<std::pair<QString, QString>> kinds = {{kDutyTax, QStringLiteral("DIF_Taxa")},
                                                      {kCommissionTax, QStringLiteral("DIF_Comision")},
                                                      {kVatTax, QStringLiteral("DIF_TVA")}};
    for (int row = 0; row < differences.rowCount(); ++row) {
        const QVariant article = differences.value(row, QStringLiteral("Art_DV"));
        if (DbValue::isNull(article))
            continue;
        const QList<int> lineRows = articles.linesOf.value(article.toInt());
        QList<std::optional<Decimal>> values;
        for (int i : lineRows)
            values << storedNumber(articles.lines.value(i, LLei));
        const Decimal valueDifference =
            storedNumber(differences.value(row, QStringLiteral("DIF_Valoare"))).value_or(Decimal());
        if (const int at = differencePlacement(values, valueDifference); at >= 0)
            updateLine(firm, QStringLiteral("Valoare_Lei = ?"), {(*values.at(at) - valueDifference).toVariant()},
                       lineKeyOf(articles.lines, lineRows.at(at)));
        for (const auto& [kind, column] : kinds) {
            QList<int> taxRows;
            QList<std::optional<Decimal>> amounts;
            for (int i : articles.taxesOf.value(article.toInt()))
                if (taxKindOf(articles.taxes.value(i, 6).toString()) == kind) {
                    taxRows << i;
                    amounts << storedNumber(articles.taxes.value(i, 7));
                }
            const Decimal difference = storedNumber(differences.value(row, column)).value_or(Decimal());
            const int at = differencePlacement(amounts, difference);
            if (at < 0)
                continue;
            const int i = taxRows.at(at);
            QVariantList taxRow = {(*amounts.at(at) - difference).toVariant()};
            taxRow += lineKeyOf(articles.taxes, i);
            taxRow << articles.taxes.value(i, 5) << articles.taxes.value(i, 6);
            firm.exec(QStringLiteral("UPDATE Magazie_Taxare SET Valoare_Taxa = ?") + kLineKeyWhere
                          + QStringLiteral(" AND Cod_MA_PF = ? AND Cod_Taxa = ?"),
                      taxRow);
        }
    }
}

void calculateGroupDuties(const Database& firm, const GroupDutyRun& run)
{
    const auto days = termInDays(run.group.DV_Data, run.term);
    if (!days)
        throw DbError(QStringLiteral("Termenul declaratiei nu se poate socoti in zile: data declaratiei lipseste sau "
                                     "termenul este prea departe de ea."));
    db::TransactionGuard transaction(firm);
    const duty::Scope scope = duty::groupScope(firm, run.group);
    firm.dialect().lockUntilTransactionEnds(firm, kDutyLockKind, scope.lockName);
    duty::refuseValidated(firm, scope, QStringLiteral("Calcul taxe"));

    const QVariantList key = groupParams(run.group);
    const QVariant number = run.group.DV_Numar ? QVariant(*run.group.DV_Numar) : QVariant();
    call(firm, QStringLiteral("IMP_Sterge_Taxe"), key);
    call(firm, QStringLiteral("IMP_Calculeaza_Valuta"),
         key
             + QVariantList{run.rate.toVariant(), run.addedAmount.toVariant(), run.addedCurrency,
                            run.addedRate.toVariant(), run.leiDecimals, run.currencyDecimals});
    call(firm, QStringLiteral("IMP_Calculeaza_Taxe"), key + QVariantList{*days, run.leiDecimals});
    if (run.renumber)
        call(firm,
             run.perDocument ? QStringLiteral("IMP_Calculeaza_Articol_Nr_Detaliu")
                             : QStringLiteral("IMP_Calculeaza_Articol_Nr"),
             key + QVariantList{number});
    call(firm, QStringLiteral("IMP_Calculeaza_NrLUGO"), key + QVariantList{number});
    applyRoundingDifferences(firm, run.group, run.leiDecimals, run.taxDecimals);
    call(firm, QStringLiteral("IMP_Calcul_Setare_Baza_Impozitare"), key + QVariantList{run.leiDecimals});
    call(firm, QStringLiteral("IMP_Sterge_Taxe_Zero"), key);
    transaction.commit();
}

void calculateDocumentDuties(const Database& firm, const DocumentDutyRun& run)
{
    db::TransactionGuard transaction(firm);
    const duty::Scope scope = duty::documentScope(run.key);
    firm.dialect().lockUntilTransactionEnds(firm, kDutyLockKind, scope.lockName);
    duty::refuseValidated(firm, scope, QStringLiteral("Calcul taxe"));
    duty::deleteTaxRows(firm, scope, false);
    duty::recalculateValues(firm, scope,
                            {run.rate, run.addedAmount, run.addedRate, run.leiDecimals, run.currencyDecimals},
                            QStringLiteral("IMP_Calculeaza_Valuta_RO"));
    duty::writeTaxRows(firm, scope, run.leiDecimals);
    duty::deleteTaxRows(firm, scope, true);
    transaction.commit();
}

} // namespace tarvix::entries
