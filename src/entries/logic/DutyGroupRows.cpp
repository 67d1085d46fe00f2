#include "DutyGroupRows.h"

#include "EntryValues.h"
#include "database/DbValue.h"
#include "database/Dialect.h"

#include <QMap>
#include <QSet>
#include <algorithm>

namespace tarvix::entries::duty {

using db::Database;
using db::DbError;
using db::DbValue;
using db::ResultSet;

namespace {

constexpr auto kRoundHalfUp = Decimal::Rounding::HalfAwayFromZero;
// The decimals of the amount columns the chain writes (Valoare_Valuta, Valoare_Lei,
// Baza_Impozitare, Valoare_Taxa).
constexpr int kAmountColumnDecimals = 6;

// The columns of a line as readScope reads it, after the header's Validat.
enum LineColumn {
    LValidat,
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
    LLugo,
    LHeaderNumar, // the header's key
};

std::optional<Decimal> storedNumber(const QVariant& value)
{
    return DbValue::isNull(value) ? std::nullopt : Decimal::fromVariant(value);
}

std::optional<int> storedInt(const QVariant& value)
{
    return DbValue::isNull(value) ? std::nullopt : std::optional<int>(value.toInt());
}

// A computed amount or value as its column (6 decimals) keeps it on the firm's engine: so that a
// number of more significant digits than SQLite keeps exactly is stored as its real holds it
// rather than refused (Dialect::storedNumber).
std::optional<Decimal> keptAmount(const Database& firm, const std::optional<Decimal>& value)
{
    return value ? std::optional<Decimal>(firm.dialect().storedNumber(*value, kAmountColumnDecimals)) : std::nullopt;
}

// The same as the value bound (Dialect::storedValue), worked out once.
QVariant storedAmount(const Database& firm, const std::optional<Decimal>& value)
{
    return value ? firm.dialect().storedValue(*value, kAmountColumnDecimals) : QVariant();
}

QVariant variantOf(const std::optional<int>& value)
{
    return value ? QVariant(*value) : QVariant();
}

// The first five columns of a row from `first` on: the line key, and the key as one text.
QVariantList keyOf(const ResultSet& rows, int row, int first)
{
    return {rows.value(row, first), DbValue::toDate(rows.value(row, first + 1)), rows.value(row, first + 2),
            rows.value(row, first + 3), rows.value(row, first + 4)};
}

// Only compared with other such texts: the date goes in as its day number.
QString keyText(const QVariantList& key)
{
    return QStringList{key.at(0).toString(), QString::number(key.at(1).toDate().toJulianDay()), key.at(2).toString(),
                       key.at(3).toString(), key.at(4).toString()}
        .join(QChar(0x1f));
}

bool sameCode(const QVariant& a, const QVariant& b)
{
    return a.toString().trimmed().toCaseFolded() == b.toString().trimmed().toCaseFolded();
}

const QString kLineKeyWhere = QStringLiteral(
    " WHERE Document_Numar = ? AND Document_Data = ? AND Cod_Magazie = ? AND Cod_Intrare = ? AND Document_Pozitia = ?");

} // namespace

QString ofScopeHeaders(const Scope& scope)
{
    return QStringLiteral("(Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare) IN (SELECT a.Document_Numar, "
                          "a.Document_Data, a.Cod_Magazie, a.Cod_Intrare FROM Magazie_Antet a WHERE %1)")
        .arg(scope.headers.sql);
}

DbError validatedRefusal(const QString& procedure)
{
    return DbError(QStringLiteral("%1: documentul este VALIDAT, nu se poate modifica.").arg(procedure));
}

TaxPayment PaymentSources::of(const QVariant& kind, const QVariant& additional, bool suspensive, const QString& tax)
{
    const QString kindText = kind.toString();
    const QString additionalText = additional.toString();
    if (kindText != m_lastKind || additionalText != m_lastAdditional || suspensive != m_lastSuspensive
        || m_lastPayments.isEmpty()) {
        m_lastKind = kindText;
        m_lastAdditional = additionalText;
        m_lastSuspensive = suspensive;
        m_lastPayments.clear();
    }
    if (const auto it = m_lastPayments.constFind(tax); it != m_lastPayments.constEnd())
        return *it;
    return *m_lastPayments.insert(tax, worked(kind, additional, suspensive, tax));
}

TaxPayment PaymentSources::worked(const QVariant& kind, const QVariant& additional, bool suspensive,
                                  const QString& tax)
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

const PaymentSources::Rows& PaymentSources::rowsOf(QHash<QString, Rows>& cache, const QString& code,
                                                    const QString& sql)
{
    const QString folded = code.trimmed().toCaseFolded();
    if (const auto it = cache.constFind(folded); it != cache.constEnd())
        return *it;
    Rows rows;
    if (!folded.isEmpty()) {
        const ResultSet found = m_firm.preparedOnce(sql).query({code.trimmed()});
        for (int i = 0; i < found.rowCount(); ++i) {
            QVariantList after;
            for (int column = 1; column < found.fieldCount(); ++column)
                after << found.value(i, column);
            rows.insert(found.value(i, 0).toString().trimmed(), after);
        }
    }
    return *cache.insert(folded, rows);
}

namespace {

// The columns readScope reads (LineColumn), from the headers joined to their lines.
const QString kScopeColumns = QStringLiteral(
    "a.Validat, c.Document_Numar, c.Document_Data, c.Cod_Magazie, c.Cod_Intrare, "
    "c.Document_Pozitia, c.Cod_MA_PF, c.Cantitate_Supl, c.PretUnitar_Valuta, c.Valoare_Valuta, "
    "c.Valoare_Lei, c.Proc_Taxe, c.Proc_Comision, c.Proc_TVA, c.Proc_Altele, c.Cod_Vamal, "
    "c.Tara_Origine, c.Preferinte, c.Scutire, c.ASY_Aditional, c.Art_DV, a.Fel_Import, "
    "a.OP_SUSPENSIVA, a.Curs_Schimb, c.Valoare_Accize, c.Nr_LUGO, a.Document_Numar, a.Document_Data, "
    "a.Cod_Magazie, a.Cod_Intrare");
const QString kScopeFrom = QStringLiteral(
    " FROM Magazie_Antet a LEFT JOIN Magazie_Continut c ON c.Document_Numar = a.Document_Numar "
    "AND c.Document_Data = a.Document_Data AND c.Cod_Magazie = a.Cod_Magazie "
    "AND c.Cod_Intrare = a.Cod_Intrare WHERE ");

// The scope's rows `first` to `end` of `read` (in the order of the line key), in memory: the
// lines, the headers, whether one is validated, lineAt the place of each line by its key.
DutyRows scopeRowsOf(const ResultSet& read, int first, int end, QHash<QString, int>* lineAt)
{
    DutyRows rows;
    QSet<QString> headers;
    for (int i = first; i < end; ++i) {
        if (!DbValue::isNull(read.value(i, LValidat)) && read.value(i, LValidat).toInt() != 0)
            rows.validated = true;
        rows.headerRates << storedNumber(read.value(i, LCurs));
        const QVariantList header = {read.value(i, LHeaderNumar), read.value(i, LHeaderNumar + 1),
                                     read.value(i, LHeaderNumar + 2), read.value(i, LHeaderNumar + 3)};
        // The rows come by line key, so a header is mostly the one before.
        if (rows.headers.isEmpty() || rows.headers.constLast() != header) {
            if (const QString text = keyText(header + QVariantList{QVariant()}); !headers.contains(text)) {
                headers.insert(text);
                rows.headers << header;
            }
        }
        if (DbValue::isNull(read.value(i, LNumar)))
            continue; // a header without lines
        DutyLine line;
        line.key = keyOf(read, i, LNumar);
        line.article = read.value(i, LArticol);
        line.quantity = storedNumber(read.value(i, LCantitate));
        line.price = storedNumber(read.value(i, LPret));
        line.currency = line.readCurrency = storedNumber(read.value(i, LValuta));
        line.lei = line.readLei = storedNumber(read.value(i, LLei));
        line.dutyRate = storedNumber(read.value(i, LProcTaxe));
        line.commissionRate = storedNumber(read.value(i, LProcComision));
        line.vatRate = storedNumber(read.value(i, LProcTva));
        line.otherRate = storedNumber(read.value(i, LProcAltele));
        line.excise = storedNumber(read.value(i, LAccize));
        line.tariffCode = read.value(i, LCodVamal);
        line.origin = read.value(i, LTara);
        line.preference = read.value(i, LPreferinte);
        line.exemption = read.value(i, LScutire);
        line.additional = read.value(i, LAditional);
        line.articleNumber = line.readArticleNumber = storedInt(read.value(i, LArtDv));
        line.parcelNumber = line.readParcelNumber = storedInt(read.value(i, LLugo));
        line.kind = read.value(i, LFelImport);
        line.suspensive =
            !DbValue::isNull(read.value(i, LSuspensiva)) && read.value(i, LSuspensiva).toInt() != 0;
        line.headerRate = rows.headerRates.constLast();
        if (lineAt)
            lineAt->insert(keyText(line.key), int(rows.lines.size()));
        rows.lines << line;
    }
    return rows;
}

} // namespace

DutyRows readScope(const Database& firm, const Scope& scope, bool taxRows)
{
    const ResultSet read =
        firm.preparedOnce(QStringLiteral("SELECT ") + kScopeColumns + kScopeFrom + scope.headers.sql
                          + QStringLiteral(" ORDER BY c.Document_Numar, c.Document_Data, c.Cod_Magazie, "
                                           "c.Cod_Intrare, c.Document_Pozitia"))
            .query(scope.headers.params);
    QHash<QString, int> lineAt;
    DutyRows rows = scopeRowsOf(read, 0, read.rowCount(), taxRows ? &lineAt : nullptr);
    if (!taxRows)
        return rows;
    const ResultSet taxes = firm.preparedOnce(
        QStringLiteral("SELECT Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, Cod_MA_PF, "
                       "Cod_Taxa, Valoare_Taxa, Baza_Impozitare, Procent_Taxa, Modalitate_Plata "
                       "FROM Magazie_Taxare WHERE ")
        + ofScopeHeaders(scope)
        + QStringLiteral(" ORDER BY Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, "
                         "Cod_Taxa"))
                                 .query(scope.headers.params);
    for (int i = 0; i < taxes.rowCount(); ++i) {
        DutyTaxRow row;
        row.key = keyOf(taxes, i, 0);
        row.line = lineAt.value(keyText(row.key), -1);
        row.article = taxes.value(i, 5);
        row.ofLineArticle = row.line >= 0 && sameCode(rows.lines.at(row.line).article, row.article);
        row.tax = taxes.value(i, 6).toString();
        row.amount = row.readAmount = storedNumber(taxes.value(i, 7));
        row.base = row.readBase = storedNumber(taxes.value(i, 8));
        row.percent = taxes.value(i, 9);
        row.mode = taxes.value(i, 10);
        row.read = true;
        rows.taxes << row;
    }
    return rows;
}

QList<DutyRows> readScopes(const Database& firm, const QList<Scope>& scopes)
{
    if (scopes.size() == 1)
        return {readScope(firm, scopes.constFirst(), false)};
    QList<DutyRows> all;
    all.reserve(scopes.size());
    // By statements of at most this many scopes: each scope's select with its place in the
    // statement as the last column, by which, and then by the line key, the rows come.
    constexpr qsizetype kScopesPerStatement = 50;
    constexpr int kPlaceColumn = LHeaderNumar + 4;
    for (qsizetype first = 0; first < scopes.size(); first += kScopesPerStatement) {
        const qsizetype count = std::min(kScopesPerStatement, scopes.size() - first);
        QStringList selects;
        QVariantList params;
        for (qsizetype i = 0; i < count; ++i) {
            const Scope& scope = scopes.at(first + i);
            selects << QStringLiteral("SELECT ") + kScopeColumns + QStringLiteral(", %1").arg(i) + kScopeFrom
                           + scope.headers.sql;
            params += scope.headers.params;
        }
        const ResultSet read =
            firm.preparedOnce(selects.join(QStringLiteral(" UNION ALL "))
                              + QStringLiteral(" ORDER BY %1, 2, 3, 4, 5, 6").arg(kPlaceColumn + 1))
                .query(params);
        int row = 0;
        for (qsizetype i = 0; i < count; ++i) {
            int end = row;
            while (end < read.rowCount() && read.value(end, kPlaceColumn).toLongLong() == i)
                ++end;
            all << scopeRowsOf(read, row, end, nullptr);
            row = end;
        }
    }
    return all;
}

// Rule: as the document form (EntryValues.h): currency value = quantity x unit price, lei value
// = currency value x rate, each rounded; the added amount in lei shared over all the lines of
// the scope by their currency value.
void workValues(DutyRows& rows, const ValueInputs& inputs, const QString& procedure)
{
    if (inputs.rate.sign() <= 0)
        throw DbError(QStringLiteral("%1: cursul de schimb trebuie sa fie mai mare decat 0.").arg(procedure));
    if (rows.lines.isEmpty())
        return;
    QList<Decimal> currencyValues;
    for (const DutyLine& line : std::as_const(rows.lines))
        currencyValues << (line.quantity && line.price
                               ? lineCurrencyValue(*line.quantity, *line.price, inputs.currencyDecimals)
                               : line.currency.value_or(Decimal()));
    QList<Decimal> shares(rows.lines.size());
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
    for (int i = 0; i < rows.lines.size(); ++i) {
        DutyLine& line = rows.lines[i];
        const Decimal lei = lineLeiValue(currencyValues.at(i), inputs.rate, inputs.leiDecimals) + shares.at(i);
        if (line.currency == currencyValues.at(i) && line.lei == lei)
            continue; // already so
        line.currency = currencyValues.at(i);
        line.lei = lei;
    }
}

// Rule (DutyRules.h): per line with a lei value, one tax row per tax whose rate the line has:
// duty, commission and other taxes on the value (a typed excise amount instead of the other
// taxes' rate), VAT on the value plus those three; each at the rate times the part that applies,
// in the payment mode of taxPayment. The rows of a line in the order of their tax code.
QList<DutyTaxRow> taxRowsOf(const db::Dialect& dialect, const DutyRows& rows, PaymentSources& payments,
                            int leiDecimals)
{
    QList<DutyTaxRow> written;
    for (int i = 0; i < rows.lines.size(); ++i) {
        const DutyLine& line = rows.lines.at(i);
        if (!line.lei)
            continue;
        const Decimal value = *line.lei;
        const QVariant article = DbValue::isNull(line.article) ? QVariant(QStringLiteral("")) : line.article;
        const qsizetype first = written.size();
        auto add = [&](const QString& tax, const Decimal& base, const std::optional<Decimal>& percent,
                       const Decimal& amount, const QVariant& mode) {
            DutyTaxRow row;
            row.line = i;
            row.key = line.key;
            row.article = article;
            row.tax = tax;
            row.base = base;
            // Procent_Taxa keeps the percentage whole: 14 decimals, a rate's 6 and a part's 6 over 100.
            row.percent = percent ? dialect.storedNumber(*percent, 14).toVariant() : QVariant();
            row.amount = amount;
            row.mode = mode;
            written << row;
            return amount;
        };
        auto write = [&](const QString& tax, const Decimal& base, const Decimal& rate) {
            const TaxPayment payment = payments.of(line.kind, line.additional, line.suspensive, tax);
            const Decimal percent = effectivePercent(rate, payment.applies);
            return add(tax, base, percent, taxAmount(base, percent, leiDecimals), payment.mode);
        };
        Decimal duty, commission, other;
        if (line.dutyRate)
            duty = write(kDutyTax, value, *line.dutyRate);
        if (line.commissionRate)
            commission = write(kCommissionTax, value, *line.commissionRate);
        const TaxPayment otherPayment = payments.of(line.kind, line.additional, line.suspensive, kOtherTax);
        if (const auto typed = typedExcise(line.excise, otherPayment.applies, leiDecimals))
            other = add(kOtherTax, value, std::nullopt, *typed, otherPayment.mode);
        else if (line.otherRate)
            other = write(kOtherTax, value, *line.otherRate);
        if (line.vatRate)
            write(kVatTax, vatBase(value, duty, commission, other), *line.vatRate);
        std::stable_sort(written.begin() + first, written.end(),
                         [](const DutyTaxRow& a, const DutyTaxRow& b) { return a.tax < b.tax; });
    }
    return written;
}

// Rule (DutyRules.h, articleNumbers): article numbers per declaration, in the order of the line
// key, by customs code, origin, preference, exemption and additional code (and document when
// kept apart).
void numberArticlesOf(DutyRows& rows, bool perDocument)
{
    QList<ArticleLine> articles;
    for (const DutyLine& line : std::as_const(rows.lines)) {
        ArticleLine article;
        if (perDocument)
            article.document = keyText(line.key).section(QChar(0x1f), 0, 3);
        article.tariffCode = line.tariffCode.toString();
        article.origin = line.origin.toString();
        article.preference = line.preference.toString();
        article.exemption = DbValue::isNull(line.exemption) ? 0 : line.exemption.toInt();
        article.additionalCode = line.additional.toString();
        articles << article;
    }
    const QList<int> numbers = articleNumbers(articles);
    for (int i = 0; i < rows.lines.size(); ++i)
        rows.lines[i].articleNumber = numbers.at(i);
}

// Rule: the parcel of a declaration for the Rovev customs office gives each line of the group its
// own position (Nr_LUGO), 1, 2, … in the order of the line key (entry, then position), whatever
// article the line belongs to.
void numberParcelLinesOf(DutyRows& rows)
{
    for (int i = 0; i < rows.lines.size(); ++i)
        rows.lines[i].parcelNumber = i + 1;
}

namespace {

// The lines and tax rows of each declaration article: the lines that carry its number, the tax
// rows of those lines that name the line's article code; in the order of the line key (and then
// the tax code).
struct Articles {
    QMap<int, QList<int>> linesOf;
    QMap<int, QList<int>> taxesOf;
};

Articles articlesOf(const DutyRows& rows)
{
    Articles articles;
    for (int i = 0; i < rows.lines.size(); ++i)
        if (rows.lines.at(i).articleNumber)
            articles.linesOf[*rows.lines.at(i).articleNumber] << i;
    for (int i = 0; i < rows.taxes.size(); ++i) {
        const DutyTaxRow& row = rows.taxes.at(i);
        if (row.line >= 0 && row.ofLineArticle && rows.lines.at(row.line).articleNumber)
            articles.taxesOf[*rows.lines.at(row.line).articleNumber] << i;
    }
    return articles;
}

} // namespace

// Rule (DutyRules.h, articleDifferences): per declaration article, the differences of its value,
// duty, commission and VAT, each worked out on what the ones before leave.
QList<ArticleDifference> differencesOf(const DutyRows& rows, int leiDecimals, int taxDecimals)
{
    const Articles articles = articlesOf(rows);
    QList<ArticleDifference> differences;
    // A tax row belongs to an article through its line, so the lines' articles are all of them.
    for (auto it = articles.linesOf.constBegin(); it != articles.linesOf.constEnd(); ++it) {
        QList<ArticleLineFigures> lines;
        QHash<int, int> lineAt; // a line of the group to its place in the article
        for (int i : *it) {
            const DutyLine& line = rows.lines.at(i);
            ArticleLineFigures figures;
            if (line.currency && line.headerRate)
                figures.exactValue = *line.currency * *line.headerRate;
            figures.value = line.lei;
            lineAt.insert(i, int(lines.size()));
            lines << figures;
        }
        QList<ArticleTaxRow> taxRows;
        for (int i : articles.taxesOf.value(it.key())) {
            const DutyTaxRow& row = rows.taxes.at(i);
            ArticleTaxRow figures;
            figures.line = lineAt.value(row.line, -1);
            figures.kind = taxKindOf(row.tax);
            figures.amount = row.amount;
            figures.percent = storedNumber(row.percent).value_or(Decimal());
            taxRows << figures;
        }
        differences << ArticleDifference{it.key(), articleDifferences(lines, taxRows, leiDecimals, taxDecimals)};
    }
    return differences;
}

// Rule (applyRoundingDifferences): each difference taken off the first line (the value's) or
// the first tax row of its kind that is at least the difference.
void placeDifferences(DutyRows& rows, const QList<ArticleDifference>& differences)
{
    const Articles articles = articlesOf(rows);
    for (const ArticleDifference& article : differences) {
        const QList<int> lineRows = articles.linesOf.value(article.article);
        QList<std::optional<Decimal>> values;
        for (int i : lineRows)
            values << rows.lines.at(i).lei;
        if (const int at = differencePlacement(values, article.differences.value); at >= 0)
            rows.lines[lineRows.at(at)].lei = *values.at(at) - article.differences.value;
        for (const auto& [kind, difference] :
             {std::pair{kDutyTax, article.differences.duty}, std::pair{kCommissionTax, article.differences.commission},
              std::pair{kVatTax, article.differences.vat}}) {
            QList<int> taxRows;
            QList<std::optional<Decimal>> amounts;
            for (int i : articles.taxesOf.value(article.article))
                if (taxKindOf(rows.taxes.at(i).tax) == kind) {
                    taxRows << i;
                    amounts << rows.taxes.at(i).amount;
                }
            if (const int at = differencePlacement(amounts, difference); at >= 0)
                rows.taxes[taxRows.at(at)].amount = *amounts.at(at) - difference;
        }
    }
}

// Rule (DutyRules.h, vatBase): the base of a line's duty, commission and other taxes is its lei
// value as it stands after the rounding adjustment; the VAT base is that value plus the line's
// duty, commission and other taxes as they stand.
void setBasesOf(DutyRows& rows, int leiDecimals)
{
    struct LineTaxes {
        Decimal duty, commission, other;
    };
    // A row is of its line by the line key: a row matched to a line read (row.line) has that
    // line's key, and one that is not has the key of no line (no value, its own taxes).
    QList<LineTaxes> lineTaxes(rows.lines.size());
    QHash<QString, LineTaxes> otherTaxes;
    for (const DutyTaxRow& row : std::as_const(rows.taxes)) {
        const QString kind = taxKindOf(row.tax);
        const Decimal amount = row.amount.value_or(Decimal());
        LineTaxes& line = row.line >= 0 ? lineTaxes[row.line] : otherTaxes[keyText(row.key)];
        if (kind == kDutyTax)
            line.duty += amount;
        else if (kind == kCommissionTax)
            line.commission += amount;
        else if (kind != kVatTax)
            line.other += amount;
    }
    QList<Decimal> values;
    values.reserve(rows.lines.size());
    for (const DutyLine& line : std::as_const(rows.lines))
        values << line.lei.value_or(Decimal()).round(leiDecimals, kRoundHalfUp);
    for (DutyTaxRow& row : rows.taxes) {
        const Decimal value = row.line >= 0 ? values.at(row.line) : Decimal();
        const LineTaxes added = row.line >= 0 ? lineTaxes.at(row.line) : otherTaxes.value(keyText(row.key));
        row.base = taxKindOf(row.tax) == kVatTax ? vatBase(value, added.duty, added.commission, added.other) : value;
    }
}

void deleteHeaderTaxRows(const Database& firm, const QList<DutyRows>& groups)
{
    QList<QVariantList> headers;
    for (const DutyRows& rows : groups)
        headers += rows.headers;
    // By statements of at most this many headers, each header by its key.
    constexpr qsizetype kHeadersPerStatement = 50;
    for (qsizetype first = 0; first < headers.size(); first += kHeadersPerStatement) {
        const qsizetype count = std::min(kHeadersPerStatement, headers.size() - first);
        QVariantList params;
        for (qsizetype i = first; i < first + count; ++i)
            params += headers.at(i);
        firm.preparedOnce(QStringLiteral("DELETE FROM Magazie_Taxare WHERE ")
                          + QStringList(count, QStringLiteral("(Document_Numar = ? AND Document_Data = ? AND "
                                                              "Cod_Magazie = ? AND Cod_Intrare = ?)"))
                                .join(QStringLiteral(" OR ")))
            .exec(params);
    }
}

void writeChangedLines(const Database& firm, const DutyRows& rows)
{
    std::optional<db::PreparedStatement> update;
    for (const DutyLine& line : rows.lines) {
        if (keptAmount(firm, line.currency) == line.readCurrency && keptAmount(firm, line.lei) == line.readLei
            && line.articleNumber == line.readArticleNumber && line.parcelNumber == line.readParcelNumber)
            continue;
        if (!update)
            update = firm.preparedOnce(
                QStringLiteral("UPDATE Magazie_Continut SET Valoare_Valuta = ?, Valoare_Lei = ?, Art_DV = ?, "
                               "Nr_LUGO = ?")
                + kLineKeyWhere);
        update->exec(QVariantList{storedAmount(firm, line.currency), storedAmount(firm, line.lei),
                                  variantOf(line.articleNumber),
                                  variantOf(line.parcelNumber)}
                     + line.key);
    }
}

void writeHeaderRate(const Database& firm, const Scope& scope, DutyRows& rows, const Decimal& rate)
{
    if (rows.lines.isEmpty())
        return;
    // Read under the lock in this transaction: a header that has the rate already would not be
    // written (Curs_Schimb <> rate), and so neither would the group.
    if (!rows.headerRates.isEmpty()
        && std::all_of(rows.headerRates.cbegin(), rows.headerRates.cend(),
                       [&](const std::optional<Decimal>& read) { return read == rate; }))
        return;
    QVariantList params = {rate.toVariant()};
    params += scope.headers.params;
    params << rate.toVariant();
    firm.preparedOnce(QStringLiteral("UPDATE Magazie_Antet SET Curs_Schimb = ? WHERE ")
                      + ofScopeHeaders(scope)
                      + QStringLiteral(" AND (Curs_Schimb IS NULL OR Curs_Schimb <> ?)"))
        .exec(params);
    // Every header now has the rate as its column keeps it, which a rate of more decimals than
    // the column's is not: then it is read back.
    const bool asRead = std::all_of(rows.lines.cbegin(), rows.lines.cend(),
                                    [&](const DutyLine& line) { return line.headerRate == rate; });
    std::optional<Decimal> kept = rate;
    if (!asRead)
        kept = storedNumber(firm.preparedOnce(QStringLiteral("SELECT MIN(a.Curs_Schimb) FROM Magazie_Antet a WHERE ")
                                              + scope.headers.sql)
                                .scalar(scope.headers.params));
    for (DutyLine& line : rows.lines)
        line.headerRate = kept;
}

void writeTaxRowChanges(const Database& firm, const QList<DutyRows>& groups)
{
    std::optional<db::PreparedStatement> update;
    QVariantList pending;
    int pendingRows = 0;
    // The new rows go in by statements of many rows each.
    constexpr int kRowsPerStatement = 200;
    auto flush = [&] {
        if (pendingRows == 0)
            return;
        firm.preparedOnce(
                QStringLiteral(
                    "INSERT INTO Magazie_Taxare (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                    "Document_Pozitia, Cod_MA_PF, Cod_Taxa, Baza_Impozitare, Procent_Taxa, Valoare_Taxa, "
                    "Modalitate_Plata) VALUES ")
                + QStringList(pendingRows, QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
                      .join(QStringLiteral(", ")))
            .exec(pending);
        pending.clear();
        pendingRows = 0;
    };
    for (const DutyRows& rows : groups) {
        for (const DutyTaxRow& row : rows.taxes) {
            if (!row.read) {
                pending += row.key;
                pending << row.article << row.tax << storedAmount(firm, row.base) << row.percent
                        << storedAmount(firm, row.amount)
                        << row.mode;
                if (++pendingRows == kRowsPerStatement)
                    flush();
                continue;
            }
            if (keptAmount(firm, row.base) == row.readBase && keptAmount(firm, row.amount) == row.readAmount)
                continue;
            if (!update)
                update = firm.preparedOnce(QStringLiteral("UPDATE Magazie_Taxare SET Baza_Impozitare = ?, Valoare_Taxa = ?")
                                           + kLineKeyWhere + QStringLiteral(" AND Cod_MA_PF = ? AND Cod_Taxa = ?"));
            update->exec(QVariantList{storedAmount(firm, row.base), storedAmount(firm, row.amount)} + row.key
                         + QVariantList{row.article, row.tax});
        }
    }
    flush();
}

} // namespace tarvix::entries::duty
