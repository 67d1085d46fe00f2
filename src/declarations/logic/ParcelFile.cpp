/*
 * Keeps the local SQLite parcel: where it lies, how its tables come into being, which firm owns it
 * and which declarations it lists. openParcel returns a database that has tables, and claimParcel
 * and parcelDeclarations work on that open database. A caller filling the parcel for a firm claims
 * it first, because a claim that succeeds empties the six tables before it writes the new client
 * row.
 */
#include "ParcelFile.h"

#include "core/AppPaths.h"
#include "database/DbValue.h"
#include "database/EngineDialect.h"
#include "database/LocalFile.h"
#include "database/TransactionGuard.h"

#include <QDir>
#include <QFileInfo>

namespace tarvix::declarations {

namespace {

// The schema of a new parcel. Money and quantities are NUMERIC (exact decimals as the program
// binds them), dates DATE, flags 0/1.
const char kParcelSchema[] = R"sql(
CREATE TABLE "Colet Client" (
    "Cod fiscal"   TEXT,
    "Nume Client"  TEXT
);
CREATE TABLE "Colet Importuri Antet" (
    "Fel operatiune"  TEXT,
    "Regim"           TEXT,
    "Nr DVI"          TEXT NOT NULL,
    "Data DVI"        DATE NOT NULL,
    "Cod fiscal SG"   TEXT,
    "Termen limita"   DATE,
    "Valuta"          TEXT,
    "Curs"            NUMERIC,
    "Nr Aut"          TEXT,
    "Data Aut"        DATE,
    "Total garantie"  NUMERIC,
    "vechi"           INTEGER,
    "Alte comentarii" TEXT,
    PRIMARY KEY ("Nr DVI", "Data DVI")
);
CREATE TABLE "Colet Importuri Continut" (
    "Nr DVI"           TEXT NOT NULL,
    "Data DVI"         DATE NOT NULL,
    "Pozitia"          INTEGER,
    "Denumire"         TEXT,
    "Cod vamal"        TEXT,
    "Procent taxa vam" NUMERIC,
    "Preferinte"       TEXT,
    "Um"               TEXT,
    "rata randament"   NUMERIC,
    "Cantitate"        NUMERIC,
    "Valoare"          NUMERIC,
    "Taxa vam"         NUMERIC,
    "Comision"         NUMERIC,
    "TVA"              NUMERIC,
    "Rest cantitate"   NUMERIC,
    "Rest valoare"     NUMERIC,
    "Rest taxa vam"    NUMERIC,
    "Rest comision"    NUMERIC,
    "Rest TVA"         NUMERIC,
    FOREIGN KEY ("Nr DVI", "Data DVI") REFERENCES "Colet Importuri Antet" ("Nr DVI", "Data DVI")
        ON UPDATE CASCADE ON DELETE CASCADE
);
CREATE INDEX "Colet Importuri Continut DVI" ON "Colet Importuri Continut" ("Nr DVI", "Data DVI");
CREATE TABLE "Colet Exporturi Antet" (
    "Nr DVE"          TEXT NOT NULL,
    "Data DVE"        DATE NOT NULL,
    "Fel operatiune"  TEXT,
    "Regim"           TEXT,
    "Calcul automat"  INTEGER,
    PRIMARY KEY ("Nr DVE", "Data DVE")
);
CREATE TABLE "Colet Exporturi Continut" (
    "Nr DVE"         TEXT NOT NULL,
    "Data DVE"       DATE NOT NULL,
    "Nr DVI"         TEXT,
    "Data DVI"       DATE,
    "Pozitia"        INTEGER,
    "Cantitate sol"  NUMERIC,
    "Preferinte"     TEXT,
    FOREIGN KEY ("Nr DVE", "Data DVE") REFERENCES "Colet Exporturi Antet" ("Nr DVE", "Data DVE")
        ON UPDATE CASCADE ON DELETE CASCADE
);
CREATE INDEX "Colet Exporturi Continut DVE" ON "Colet Exporturi Continut" ("Nr DVE", "Data DVE");
CREATE TABLE "Colet produse comp" (
    "Nr DVE"     TEXT NOT NULL,
    "Data DVE"   DATE NOT NULL,
    "Pozitia"    INTEGER,
    "cod vamal"  TEXT,
    "denumire"   TEXT,
    "UM"         TEXT,
    "Cantitate"  NUMERIC,
    FOREIGN KEY ("Nr DVE", "Data DVE") REFERENCES "Colet Exporturi Antet" ("Nr DVE", "Data DVE")
        ON UPDATE CASCADE ON DELETE CASCADE
);
CREATE INDEX "Colet produse comp DVE" ON "Colet produse comp" ("Nr DVE", "Data DVE");
)sql";

// The table names contain blanks, so SQL accepts them only inside double quotes. The name is
// inserted as it stands; the caller here passes the fixed names of the parcel namespace.
QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

QString parcelFolder()
{
    return AppPaths::systemPath(QStringLiteral("ColetRovev"));
}

QString parcelPath()
{
    return QDir(parcelFolder()).filePath(parcel::kFileName);
}

db::Database openParcel(const QString& path)
{
    db::Database file = db::openLocalFile(path, true);
    // Having no tables is the sign of a new file. A file with even one table is taken as it is,
    // and its schema is neither compared nor completed.
    if (file.engineDialect().tablesOf(file).isEmpty()) {
        // The schema is created as one unit: if a statement failed halfway and some tables stayed,
        // the next opening would find them and skip the rest of the script.
        db::TransactionGuard guard(file);
        file.execScript(QString::fromUtf8(kParcelSchema));
        guard.commit();
    }
    return file;
}

bool claimParcel(const db::Database& parcel, const QString& fiscalCode, const QString& firmName)
{
    const db::ResultSet client =
        parcel.query(QStringLiteral("SELECT \"Cod fiscal\" FROM \"Colet Client\" LIMIT 1"));
    // Only a match with a code that is not blank leaves the content alone. With "123" stored,
    // "123" returns false, while "0123" claims the file; a blank code claims it even when the
    // stored code is the same blank text.
    if (client.rowCount() > 0 && client.value(0, 0).toString() == fiscalCode && !fiscalCode.trimmed().isEmpty())
        return false;
    db::TransactionGuard guard(parcel);
    // The lines and products tables are emptied by name too, so the result does not depend on the
    // cascades of the header tables.
    for (const QString& table : {parcel::kClientTable, parcel::kImportHeaderTable, parcel::kImportLinesTable,
                                 parcel::kExportHeaderTable, parcel::kExportLinesTable, parcel::kProductsTable})
        parcel.exec(QStringLiteral("DELETE FROM ") + quoted(table));
    parcel.exec(QStringLiteral("INSERT INTO \"Colet Client\" (\"Cod fiscal\", \"Nume Client\") VALUES (?, ?)"),
                {fiscalCode, firmName.left(30)});
    // Committed only after the new client row is in, so the old firm's data and the new firm's
    // name are never stored together.
    guard.commit();
    return true;
}

db::ResultSet parcelDeclarations(const db::Database& parcel, bool imports)
{
    // Both queries put the date in column 1, which the conversion below relies on. They state no
    // order, so callers must not count on one.
    db::ResultSet rows =
        parcel.query(imports ? QStringLiteral("SELECT \"Nr DVI\", \"Data DVI\", \"Regim\" FROM \"Colet Importuri Antet\"")
                             : QStringLiteral("SELECT \"Nr DVE\", \"Data DVE\", \"Regim\" FROM \"Colet Exporturi Antet\""));
    // The dates as dates, as the window shows them in the user's form (the file gives their text).
    for (int r = 0; r < rows.rowCount(); ++r)
        if (!db::DbValue::isNull(rows.value(r, 1)))
            rows.setValue(r, 1, db::DbValue::toDate(rows.value(r, 1)));
    return rows;
}

} // namespace tarvix::declarations
