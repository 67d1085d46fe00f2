/*
 * Copies one declaration from the firm database into the parcel file, as an import or as a closing
 * operation. Both transfers take the same path: read the rows from the firm, open a transaction on
 * the parcel, clear old content if asked, check for a duplicate, then write the header, the lines
 * and, for a closing operation, the products. The first result row supplies the header. The small
 * builders at the top shape the outcome for each way out, and exceptions derived from
 * std::exception become a Failed outcome instead of reaching the caller.
 */
#include "ParcelTransfer.h"

#include "ParcelProcedures.h"
#include "ParcelRules.h"

#include "core/DisplayFormat.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/ResultSet.h"
#include "database/TransactionGuard.h"

namespace tarvix::declarations {

using Outcome = ParcelTransferOutcome;

namespace {

// The number as the parcel stores it: its first 6 characters.
QString storedNumber(const QString& number)
{
    // Must stay the same width as the parcelCut calls that write the number columns, or the
    // duplicate check would compare against a form that is never stored.
    return number.left(6);
}

// Line count and guarantee total keep their defaults of zero, since a failed transfer leaves no
// lines behind.
Outcome failed(const std::exception& e)
{
    Outcome outcome;
    outcome.kind = Outcome::Kind::Failed;
    outcome.message = parcelErrorText(e);
    return outcome;
}

Outcome nothing()
{
    Outcome outcome;
    outcome.kind = Outcome::Kind::NothingToTransfer;
    outcome.message = QStringLiteral("Nimic de transferat");
    return outcome;
}

Outcome alreadyThere(const db::DeclarationKey& declaration)
{
    Outcome outcome;
    outcome.kind = Outcome::Kind::AlreadyInParcel;
    // The message shows the number in full, although the comparison that led here used only its
    // first six characters.
    outcome.message = QStringLiteral("Exista deja in colet : ") + declaration.DV_Numar + QStringLiteral(" din: ")
                      + DisplayFormat::shortDate(declaration.DV_Data);
    return outcome;
}

Outcome transferred(qint64 lines, const Decimal& total)
{
    Outcome outcome;
    outcome.kind = Outcome::Kind::Transferred;
    outcome.lines = lines;
    outcome.guaranteeTotal = total;
    outcome.message = QStringLiteral("Pozitii transferate : ") + QString::number(lines);
    return outcome;
}

// Whether the header table holds the declaration: the number as stored, the date bound.
bool heldAlready(const db::Database& parcel, const QString& table, const QString& numberColumn,
                 const QString& dateColumn, const db::DeclarationKey& declaration)
{
    // Table and column names are set into the SQL text because placeholders can stand only for
    // values; the number and date are bound. Number 1234567 is looked up as 123456, so another
    // declaration of the same date whose number starts with 123456 counts as already held.
    return parcel
               .query(QStringLiteral("SELECT 1 FROM \"%1\" WHERE \"%2\" = ? AND \"%3\" = ?")
                          .arg(table, numberColumn, dateColumn),
                      {storedNumber(declaration.DV_Numar), declaration.DV_Data})
               .rowCount()
           > 0;
}

// Keeps Null as Null, so an absent deadline or authorisation date is stored as absent; anything
// else is reduced to a date before it is bound.
QVariant dateOf(const QVariant& value)
{
    if (db::DbValue::isNull(value))
        return QVariant();
    return db::DbValue::toDate(value);
}

} // namespace

QString parcelErrorText(const std::exception& e)
{
    QString number = QStringLiteral("0");
    QString text = QString::fromUtf8(e.what());
    // Only a database error carries a code and a separate description. Other exceptions keep the
    // number 0 and their what() text, giving for example "EROARE : 0 - out of range"; a database
    // error with an empty code also shows 0.
    if (const auto* db = dynamic_cast<const db::DbError*>(&e)) {
        if (!db->nativeCode().isEmpty())
            number = db->nativeCode();
        text = db->message();
    }
    return QStringLiteral("EROARE : ") + number + QStringLiteral(" - ") + text;
}

// There are three ways out besides an exception: no rows, which commits; a duplicate, which leaves
// without a commit; and the full write, which commits at the end. A new early return must decide
// which of these it wants, because the guard keeps the changes only after commit().
Outcome transferImportToParcel(const db::Database& parcel, const db::Database& firm,
                               const db::DeclarationKey& declaration, bool keepExisting,
                               const QVariant& refundOnDischarge, const ParcelSession& session)
{
    try {
        // The firm is read before the parcel transaction opens, so a failing query leaves the
        // parcel untouched and the transaction covers parcel work only.
        const db::ResultSet rows = importParcelRows(firm, declaration, session.detailed);
        db::TransactionGuard guard(parcel);
        // There is no WHERE clause: the headers of all imports in the parcel go, not just the one
        // being transferred.
        if (!keepExisting)
            parcel.exec(QStringLiteral("DELETE FROM \"Colet Importuri Antet\""));
        if (rows.rowCount() < 1) {
            // The commit is needed even though nothing is written, because it makes the removal
            // above permanent.
            guard.commit();
            return nothing();
        }
        // Runs after the removal, so it can find a match only when the existing content was kept.
        // Leaving here without a commit therefore discards no removal.
        if (heldAlready(parcel, QStringLiteral("Colet Importuri Antet"), QStringLiteral("Nr DVI"),
                        QStringLiteral("Data DVI"), declaration))
            return alreadyThere(declaration);

        // The header carries the key of the procedure's first row; its lines follow it.
        const QVariant number = parcelCut(rows.value(0, QStringLiteral("DV_Numar")), 6);
        const QVariant date = dateOf(rows.value(0, QStringLiteral("DV_Data")));
        const QVariant guarantor = rows.value(0, QStringLiteral("CF_Garant"));
        // An empty text is treated like Null here, so the firm's own fiscal code stands in for
        // both.
        const bool guarantorMissing = db::DbValue::isNull(guarantor) || guarantor.toString().isEmpty();
        // The guarantee total goes in as zero because it is known only after the lines have been
        // summed; the UPDATE after the loop replaces it. The order of the values must follow the
        // column list exactly.
        parcel.exec(QStringLiteral("INSERT INTO \"Colet Importuri Antet\" (\"Fel operatiune\", \"Regim\", \"Nr DVI\", "
                                   "\"Data DVI\", \"Cod fiscal SG\", \"Termen limita\", \"Valuta\", \"Curs\", \"Nr Aut\", "
                                   "\"Data Aut\", \"Total garantie\", \"vechi\", \"Alte comentarii\") "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {rows.value(0, QStringLiteral("Fel_Op")), rows.value(0, QStringLiteral("Regim")), number, date,
                     guarantorMissing ? QVariant(session.fiscalCode) : guarantor,
                     dateOf(rows.value(0, QStringLiteral("Termen"))), rows.value(0, QStringLiteral("Moneda")),
                     rows.value(0, QStringLiteral("Curs_Schimb")),
                     parcelCut(rows.value(0, QStringLiteral("Autorizatie_Nr")), 6, true),
                     dateOf(rows.value(0, QStringLiteral("Autorizatie_Data"))), Decimal().toVariant(),
                     parcelOldDeclaration(refundOnDischarge) ? 1 : 0,
                     parcelComment(rows.value(0, QStringLiteral("EUR1_Nr")), session.login, session.today)});

        // Prepared once and executed for each row, with nineteen placeholders that the loop fills
        // by position.
        db::PreparedStatement line = parcel.prepare(QStringLiteral(
            "INSERT INTO \"Colet Importuri Continut\" (\"Nr DVI\", \"Data DVI\", \"Pozitia\", \"Denumire\", "
            "\"Cod vamal\", \"Procent taxa vam\", \"Preferinte\", \"Um\", \"rata randament\", \"Cantitate\", "
            "\"Valoare\", \"Taxa vam\", \"Comision\", \"TVA\", \"Rest cantitate\", \"Rest valoare\", "
            "\"Rest taxa vam\", \"Rest comision\", \"Rest TVA\") "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Column positions are looked up once here, so the loop reads by index instead of
        // searching by name for every row.
        const int fNumber = rows.indexOf(QStringLiteral("DV_Numar"));
        const int fDate = rows.indexOf(QStringLiteral("DV_Data"));
        const int fCrt = rows.indexOf(QStringLiteral("Crt"));
        const int fName = rows.indexOf(QStringLiteral("Denumire"));
        const int fCode = rows.indexOf(QStringLiteral("Cod_Vamal"));
        const int fRate = rows.indexOf(QStringLiteral("Proc_Taxe"));
        const int fPref = rows.indexOf(QStringLiteral("Preferinte"));
        const int fUnit = rows.indexOf(QStringLiteral("UM"));
        const int fYield = rows.indexOf(QStringLiteral("Rata"));
        const int fQuantity = rows.indexOf(QStringLiteral("Cantitate"));
        const int fValue = rows.indexOf(QStringLiteral("Valoare_Lei"));
        const int fDuty = rows.indexOf(QStringLiteral("Taxe_LEI"));
        const int fCommission = rows.indexOf(QStringLiteral("Comision_LEI"));
        const int fVat = rows.indexOf(QStringLiteral("TVA_LEI"));
        Decimal total;
        qint64 count = 0;
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QVariant quantity = rows.value(row, fQuantity);
            const QVariant value = rows.value(row, fValue);
            const QVariant duty = rows.value(row, fDuty);
            const QVariant commission = rows.value(row, fCommission);
            const QVariant vat = rows.value(row, fVat);
            // Quantity, value and the three taxes are bound twice: the second set fills the "Rest"
            // columns, so a new line starts with its whole amount remaining. With quantity 40,
            // both "Cantitate" and "Rest cantitate" are 40.
            line.exec({parcelCut(rows.value(row, fNumber), 6), dateOf(rows.value(row, fDate)), rows.value(row, fCrt),
                       parcelCut(rows.value(row, fName), 50), parcelCut(rows.value(row, fCode), 8),
                       rows.value(row, fRate), parcelPreference(rows.value(row, fPref)), rows.value(row, fUnit),
                       rows.value(row, fYield), quantity, value, duty, commission, vat, quantity, value, duty,
                       commission, vat});
            // Lines with taxes 5, 1, 4 and Null, Null, 2 add 10 and then 2, for a total of 12. The
            // line itself still stores the Nulls.
            total += parcelGuaranteePart(duty, commission, vat);
            ++count;
        }
        // Uses the same shortened number and converted date as the header INSERT, so it matches
        // the row written above. It has to come before the commit, or the header could be kept
        // with a zero total.
        parcel.exec(QStringLiteral("UPDATE \"Colet Importuri Antet\" SET \"Total garantie\" = ? "
                                   "WHERE \"Nr DVI\" = ? AND \"Data DVI\" = ?"),
                    {total.toVariant(), number, date});
        guard.commit();
        return transferred(count, total);
    } catch (const std::exception& e) {
        // The guard is local to the try block, so it has already been destroyed, uncommitted, when
        // the message is built.
        return failed(e);
    }
}

// Follows the import transfer step by step, but has no guarantee total, so its header is complete
// on insert and needs no later UPDATE.
Outcome transferExportToParcel(const db::Database& parcel, const db::Database& firm,
                               const db::DeclarationKey& declaration, bool keepExisting, const ParcelSession& session)
{
    try {
        const db::ResultSet rows = closingParcelRows(firm, declaration, session.detailed);
        // The products are queried only when there are consumption rows; otherwise the empty set
        // is never used, as the function returns before the product loop. Both queries finish
        // before the parcel transaction begins.
        const db::ResultSet products = rows.rowCount() > 0 ? closingParcelProducts(firm, declaration) : db::ResultSet();
        db::TransactionGuard guard(parcel);
        if (!keepExisting) {
            parcel.exec(QStringLiteral("DELETE FROM \"Colet Exporturi Antet\""));
            // Products have a table of their own and are cleared in the same transaction, so
            // headers and products disappear together or not at all.
            parcel.exec(QStringLiteral("DELETE FROM \"Colet produse comp\""));
        }
        if (rows.rowCount() < 1) {
            guard.commit();
            return nothing();
        }
        if (heldAlready(parcel, QStringLiteral("Colet Exporturi Antet"), QStringLiteral("Nr DVE"),
                        QStringLiteral("Data DVE"), declaration))
            return alreadyThere(declaration);

        const QVariant number = parcelCut(rows.value(0, QStringLiteral("DV_Numar")), 6);
        const QVariant date = dateOf(rows.value(0, QStringLiteral("DV_Data")));
        parcel.exec(QStringLiteral("INSERT INTO \"Colet Exporturi Antet\" (\"Nr DVE\", \"Data DVE\", \"Fel operatiune\", "
                                   "\"Regim\", \"Calcul automat\") VALUES (?, ?, ?, ?, 1)"),
                    {number, date, rows.value(0, QStringLiteral("Fel_Op")), rows.value(0, QStringLiteral("Regim"))});
        db::PreparedStatement line = parcel.prepare(QStringLiteral(
            "INSERT INTO \"Colet Exporturi Continut\" (\"Nr DVE\", \"Data DVE\", \"Nr DVI\", \"Data DVI\", \"Pozitia\", "
            "\"Cantitate sol\", \"Preferinte\") VALUES (?, ?, ?, ?, ?, ?, ?)"));
        qint64 count = 0;
        for (int row = 0; row < rows.rowCount(); ++row) {
            // Each line carries two keys: the closing operation it belongs to and the import
            // declaration it consumed. Both numbers are cut to six characters, the width the
            // import transfer stores, so the two sides can be matched.
            line.exec({parcelCut(rows.value(row, QStringLiteral("DV_Numar")), 6),
                       dateOf(rows.value(row, QStringLiteral("DV_Data"))),
                       parcelCut(rows.value(row, QStringLiteral("Consum_DV_Numar")), 6),
                       dateOf(rows.value(row, QStringLiteral("Consum_DV_Data"))), rows.value(row, QStringLiteral("Crt")),
                       rows.value(row, QStringLiteral("CantitateConsumata")),
                       parcelPreference(rows.value(row, QStringLiteral("Preferinte")))});
            ++count;
        }
        db::PreparedStatement product = parcel.prepare(QStringLiteral(
            "INSERT INTO \"Colet produse comp\" (\"Nr DVE\", \"Data DVE\", \"Pozitia\", \"cod vamal\", \"denumire\", "
            "\"UM\", \"Cantitate\") VALUES (?, ?, ?, ?, ?, ?, ?)"));
        // Products do not raise the count, so three lines and two products are reported as 3.
        for (int row = 0; row < products.rowCount(); ++row)
            product.exec({parcelCut(products.value(row, QStringLiteral("DV_Numar")), 6),
                          dateOf(products.value(row, QStringLiteral("DV_Data"))),
                          products.value(row, QStringLiteral("Pozitia")),
                          parcelCut(products.value(row, QStringLiteral("Cod_Vamal")), 8),
                          parcelCut(products.value(row, QStringLiteral("Denumire")), 74),
                          products.value(row, QStringLiteral("UM")), products.value(row, QStringLiteral("Cantitate"))});
        guard.commit();
        // A closing operation carries no guarantee, so the total is reported as zero.
        return transferred(count, Decimal());
    } catch (const std::exception& e) {
        return failed(e);
    }
}

} // namespace tarvix::declarations
