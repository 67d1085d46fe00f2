/*
 * Manages the local SQLite work file of the value declaration: where it lives, how its two tables
 * are created, and how each is opened as a record set ordered by Id. openWorkFile comes first,
 * since it makes sure the tables exist before the record sets select from them. The column names
 * come from answerColumn and articlePrefixes, which the schema uses too, so callers that build
 * names through them match the tables.
 */
#include "ValueDeclarationFile.h"

#include "core/AppPaths.h"
#include "database/EngineDialect.h"
#include "database/LocalFile.h"
#include "database/TransactionGuard.h"

namespace tarvix::declarations::dvv {

namespace {

// Numbers are exact (NUMERIC with their decimals, as the firm's amounts); whole numbers,
// yes/no answers and dates refuse a value of another kind, so that a value typed wrong is
// refused by the file, never stored as text.
QString wholeColumn(const QString& name)
{
    // SQLite column types convert but do not enforce, hence the typeof test: the text '12' is
    // stored as the integer 12 and passes, while 'abc' stays text and 12.5 stays real, and both
    // are refused.
    return QStringLiteral("%1 INTEGER CHECK (%1 IS NULL OR typeof(%1) = 'integer')").arg(name);
}

QString amountColumn(const QString& name)
{
    // Both storage classes are accepted because NUMERIC affinity stores 100.0 as an integer and
    // 100.5 as a real.
    return QStringLiteral("%1 NUMERIC(19,6) CHECK (%1 IS NULL OR typeof(%1) IN ('integer', 'real'))").arg(name);
}

QString schemaScript()
{
    QStringList page = {
        QStringLiteral("Id INTEGER PRIMARY KEY"),
        QStringLiteral("Fisier_SAD TEXT"),
        QStringLiteral("Nr_Articole SMALLINT CHECK (Nr_Articole IS NULL OR (typeof(Nr_Articole) = 'integer' AND "
                       "Nr_Articole BETWEEN -32768 AND 32767))"),
        QStringLiteral("Vinzator_Nume_Adresa TEXT"),
        QStringLiteral("Cod_Fiscal TEXT"),
        QStringLiteral("Cumparator_Nume_Adresa TEXT"),
        QStringLiteral("Reprezentant_Nume_Adresa TEXT"),
        QStringLiteral("Conditia_Livrare TEXT"),
        QStringLiteral("Numar_Data_Factura TEXT CHECK (Numar_Data_Factura IS NULL OR length(Numar_Data_Factura) <= 255)"),
        QStringLiteral("Numar_Data_Contract TEXT"),
        wholeColumn(QStringLiteral("Numar_File")),
        QStringLiteral("Locul_Intocmirii TEXT"),
        QStringLiteral("Data_Intocmirii DATE CHECK (Data_Intocmirii IS NULL OR date(Data_Intocmirii) = Data_Intocmirii)"),
        QStringLiteral("Semnatura TEXT"),
    };
    // Adds fourteen columns, the seven DA answers first and then the seven NU ones. Each defaults
    // to 0, and both 1 and -1 are accepted besides it.
    for (bool yes : {true, false})
        for (int k = 1; k <= 7; ++k)
            page << QStringLiteral("%1 SMALLINT NOT NULL DEFAULT 0 CHECK (%1 IN (0, 1, -1))").arg(answerColumn(k, yes));
    QStringList sheet = {QStringLiteral("Id INTEGER PRIMARY KEY"), QStringLiteral("Fisier_SAD TEXT"),
                         wholeColumn(QStringLiteral("Ordonare"))};
    // One row of the sheet holds three articles side by side, so each of the twelve prefixes is
    // repeated with 1, 2 and 3, giving 36 columns after the three fixed ones.
    for (int place = 1; place <= 3; ++place) {
        const QString k = QString::number(place);
        for (const QString& prefix : articlePrefixes()) {
            const QString name = prefix + k;
            // The prefix decides the type: Articol_1 is a whole number, Val_Fact_Moneda_2 and
            // Descriere_articol_3 are text, and the rest are amounts. A new prefix becomes an
            // amount column unless it matches one of these tests.
            if (prefix == QLatin1String("Articol_"))
                sheet << wholeColumn(name);
            else if (prefix.contains(QLatin1String("Moneda")) || prefix.startsWith(QLatin1String("Descriere")))
                sheet << name + QStringLiteral(" TEXT");
            else
                sheet << amountColumn(name);
        }
    }
    // IF NOT EXISTS lets the script run when just one table is absent, adding that one and keeping
    // the other with its rows. It does not alter a table that exists, so a column added to the
    // lists above does not reach older work files.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS Pag_1 (\n    %1\n);\nCREATE TABLE IF NOT EXISTS Articole_3 (\n    %2\n);\n")
        .arg(page.join(QStringLiteral(",\n    ")), sheet.join(QStringLiteral(",\n    ")));
}

std::unique_ptr<db::RecordSet> openById(const db::Database& file, const QString& table)
{
    db::RecordSetOptions options;
    // The table name goes into the SQL as plain text, so it must be a fixed name, as both callers
    // pass.
    options.sql = QStringLiteral("SELECT * FROM %1 ORDER BY Id").arg(table);
    options.table = table;
    options.keyColumns = {QStringLiteral("Id")};
    return db::RecordSet::open(file, options);
}

} // namespace

QString workFilePath()
{
    return AppPaths::systemPath(QStringLiteral("DVV/DVV_Date.sqlite"));
}

db::Database openWorkFile(const QString& path)
{
    db::Database file = db::openLocalFile(path, true);
    const QStringList tables = file.engineDialect().tablesOf(file);
    // Ignores case because SQLite does so for table names.
    const auto has = [&tables](const char* name) {
        return tables.contains(QLatin1String(name), Qt::CaseInsensitive);
    };
    if (!has("Pag_1") || !has("Articole_3")) {
        // Both tables are created in one transaction, and the commit is reached only if the whole
        // script ran.
        db::TransactionGuard tx(file);
        file.execScript(schemaScript());
        tx.commit();
    }
    return file;
}

std::unique_ptr<db::RecordSet> openFirstPage(const db::Database& file)
{
    return openById(file, QStringLiteral("Pag_1"));
}

std::unique_ptr<db::RecordSet> openSheets(const db::Database& file)
{
    return openById(file, QStringLiteral("Articole_3"));
}

// answerColumn(3, false) gives "Optiunea_3_NU". The names are stored in existing work files, so
// changing the pattern would no longer match their columns.
QString answerColumn(int question, bool yes)
{
    return QStringLiteral("Optiunea_%1_%2").arg(question).arg(yes ? QStringLiteral("DA") : QStringLiteral("NU"));
}

const QStringList& articlePrefixes()
{
    // The order here is the column order within each article of a new sheet table. The list is
    // built once and returned by reference.
    static const QStringList prefixes = {
        QStringLiteral("Articol_"),           QStringLiteral("Descriere_articol_"),
        QStringLiteral("Val_Fact_Suma_Valuta_"), QStringLiteral("Val_Fact_Moneda_"),
        QStringLiteral("Val_Fact_Curs_"),     QStringLiteral("Val_Fact_Suma_Lei_"),
        QStringLiteral("Incarc_Ext_Suma_Valuta_"), QStringLiteral("Incarc_Ext_Moneda_"),
        QStringLiteral("Incarc_Ext_Curs_"),   QStringLiteral("Incarc_Ext_Suma_Lei_"),
        QStringLiteral("Total_Adunat_"),      QStringLiteral("Valoare_Statistica_"),
    };
    return prefixes;
}

} // namespace tarvix::declarations::dvv
