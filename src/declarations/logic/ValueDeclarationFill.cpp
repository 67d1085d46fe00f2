/*
 * Copies the value declaration of one group from the firm's database into the local work file,
 * replacing what that file held. fillValueDeclaration() first reads the articles and the invoice
 * list, then rewrites both tables inside one transaction, so a failure while reading cannot touch
 * the file. The session values arrive in a ValueDeclarationFillContext, which current() takes from
 * the application state and which a caller may also fill by hand. The article columns are paired
 * by position: sourceColumns() and dvv::articlePrefixes() must keep the same order and length.
 */
#include "ValueDeclarationFill.h"

#include "DvvProcedures.h"
#include "ValueDeclarationFile.h"

#include "core/DisplayFormat.h"
#include "database/DbValue.h"
#include "database/TransactionGuard.h"
#include "session/AppState.h"

namespace tarvix::declarations {

using db::DbValue;
using db::ResultSet;

namespace {

// The declaration's identification: its number ("XXX" without one), its date as text and its
// customs office, joined by "-".
QString declarationFileName(const ResultSet& rows, int row, const QLocale& locale)
{
    const QVariant number = rows.value(row, QStringLiteral("DV_Numar"));
    // Null and an empty text both count as no number. Without number and date, the office "ABC"
    // gives "XXX--ABC": both dashes stay, so the three parts keep their places.
    const QString numberText = DbValue::isNull(number) || number.toString().isEmpty() ? QStringLiteral("XXX")
                                                                                       : number.toString();
    const QVariant date = rows.value(row, QStringLiteral("DV_Data"));
    const QString dateText = DbValue::isNull(date) ? QString() : DisplayFormat::shortDate(date.toDate(), locale);
    return numberText + QLatin1Char('-') + dateText + QLatin1Char('-')
        + rows.value(row, QStringLiteral("Cod_Vama")).toString();
}

// The result columns each article's columns of Articole_3 take, in articlePrefixes() order.
const QStringList& sourceColumns()
{
    // Twelve names, one for each article prefix. Valoare_Lei_Total stands twice because the last
    // two prefixes take the same amount; dropping one would shift the values against the columns
    // of the INSERT.
    static const QStringList columns = {
        QStringLiteral("Art_DV"),           QStringLiteral("Denumire"),
        QStringLiteral("Valoare_Valuta"),   QStringLiteral("Moneda"),
        QStringLiteral("Curs_Schimb"),      QStringLiteral("Valoare_Lei_1"),
        QStringLiteral("Valoare_Transport"), QStringLiteral("Valoare_Transport_Moneda"),
        QStringLiteral("Valoare_Transport_Curs"), QStringLiteral("Valoare_Lei_2"),
        QStringLiteral("Valoare_Lei_Total"), QStringLiteral("Valoare_Lei_Total"),
    };
    return columns;
}

} // namespace

ValueDeclarationFillContext ValueDeclarationFillContext::current()
{
    const AppState& state = AppState::instance();
    ValueDeclarationFillContext c;
    c.leiDecimals = state.LeiRoundingDecimals;
    c.firmName = state.CurrentFirmName;
    c.firmAddress = state.CurrentFirmAddress;
    c.firmTown = state.CurrentFirmTown;
    c.firmPostalCode = state.CurrentFirmPostalCode;
    c.firmFiscalCode = state.CurrentFirmFiscalCode;
    c.firmRegisterNumber = state.CurrentFirmRegisterNumber;
    c.loginUserName = state.LoginUserName;
    // The locale is not taken from the state: it stays a default-constructed QLocale, which is
    // Qt's default locale for the application.
    return c;
}

QString ValueDeclarationFillContext::firmBlock() const
{
    // Empty fields keep their line, so the block has five lines for any firm; an empty town and
    // postal code leave just " - ".
    return QStringList{firmName, firmAddress, firmTown + QStringLiteral(" - ") + firmPostalCode,
                       QStringLiteral("CUI: ") + firmFiscalCode, QStringLiteral("Reg: ") + firmRegisterNumber}
        .join(QStringLiteral("\r\n"));
}

int sheetCount(int articles)
{
    // Integer division rounds down, so adding 2 first rounds up: 4 articles give 6 / 3 = 2 sheets.
    // The test keeps a negative count from giving a negative result.
    return articles <= 0 ? 0 : (articles + 2) / 3;
}

FillOutcome fillValueDeclaration(const db::Database& firm, const db::Database& workFile, const db::DvGroupKey& group,
                                 const ValueDeclarationFillContext& context)
{
    // Everything is read before the file changes.
    const ResultSet rows = valueDeclarationSource(firm, group, context.leiDecimals);
    // Returning before the transaction starts is what keeps the previous declaration in the file
    // when the group has no articles.
    if (rows.isEmpty())
        return FillOutcome::NothingToPrepare;
    // Cut here because the file refuses a longer list, which would fail the INSERT and with it the
    // whole fill.
    const QString invoices = declarationInvoiceList(firm, group).left(dvv::kInvoiceListLength);
    const int n = rows.rowCount();
    const QString block = context.firmBlock();

    // From here until commit() the deletes and inserts stand or fall together; an exception on the
    // way leaves the earlier declaration in place.
    db::TransactionGuard tx(workFile);
    workFile.exec(QStringLiteral("DELETE FROM Pag_1"));
    workFile.exec(QStringLiteral("DELETE FROM Articole_3"));
    const QVariant date = rows.value(0, QStringLiteral("DV_Data"));
    // The values follow the column list by position, twelve of each. The seller, the delivery
    // condition and the date come from the group's first row, and the firm block goes in twice, as
    // buyer and as representative.
    workFile.exec(QStringLiteral("INSERT INTO Pag_1 (Fisier_SAD, Nr_Articole, Vinzator_Nume_Adresa, Cod_Fiscal, "
                                 "Cumparator_Nume_Adresa, Reprezentant_Nume_Adresa, Conditia_Livrare, "
                                 "Numar_Data_Factura, Numar_File, Locul_Intocmirii, Data_Intocmirii, Semnatura) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {declarationFileName(rows, 0, context.locale), n, rows.value(0, QStringLiteral("FurnizorNumeAdresa")),
                   context.firmFiscalCode, block, block, rows.value(0, QStringLiteral("Coditie_Livrare")), invoices,
                   sheetCount(n), context.firmTown, DbValue::isNull(date) ? QVariant() : QVariant(date.toDate()),
                   context.loginUserName.isEmpty() ? QStringLiteral(" ") : context.loginUserName});

    // The column names run place by place, with the prefixes inside each place. The values below
    // are added in the same nesting, 2 + 3 * 12 = 38 for a sheet.
    QStringList columns = {QStringLiteral("Fisier_SAD"), QStringLiteral("Ordonare")};
    for (int place = 1; place <= 3; ++place)
        for (const QString& prefix : dvv::articlePrefixes())
            columns << prefix + QString::number(place);
    // Prepared once and executed for each sheet; the question marks are counted from the column
    // list, so the two cannot differ.
    const db::PreparedStatement insert = workFile.prepare(
        QStringLiteral("INSERT INTO Articole_3 (%1) VALUES (%2)")
            .arg(columns.join(QStringLiteral(", ")), QStringList(columns.size(), QStringLiteral("?")).join(u',')));
    // Steps over the rows in threes: with 4 articles, first is 0 and then 3, and the second sheet
    // holds row 3 and two empty places.
    for (int first = 0; first < n; first += 3) {
        // The sheet's sort value is the article number of its first article, which the printout
        // later orders by.
        QVariantList values = {declarationFileName(rows, first, context.locale),
                               rows.value(first, QStringLiteral("Art_DV"))};
        for (int place = 0; place < 3; ++place)
            for (const QString& source : sourceColumns())
                values << (first + place < n ? rows.value(first + place, source) : QVariant());
        insert.exec(values);
    }
    tx.commit();
    return FillOutcome::Filled;
}

} // namespace tarvix::declarations
