#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"

#include <QLocale>
#include <QString>

namespace tarvix::declarations {

// What the fill takes from the session besides the group: the lei decimals, the current firm
// (the buyer and declarant block, its fiscal code and town) and the user's login name.
struct ValueDeclarationFillContext {
    int leiDecimals = 0;
    QString firmName;
    QString firmAddress;
    QString firmTown;
    QString firmPostalCode;
    QString firmFiscalCode;
    QString firmRegisterNumber;
    QString loginUserName;
    QLocale locale; // the workstation's short date form of Fisier_SAD

    // From the application state.
    static ValueDeclarationFillContext current();
    // The five-line firm block of boxes 2(a) and 2(b): name; address; town " - " postal code;
    // "CUI: " fiscal code; "Reg: " register number; lines joined by CR LF.
    QString firmBlock() const;
};

enum class FillOutcome { Filled, NothingToPrepare };

// FillValueDeclaration: the value declaration of one declaration group into the work file.
// Reads the group's articles (IMP_DVV_Sursa) and invoices (IMP_Return_Lista_Facturi) first; a
// group without articles leaves the file as it was (NothingToPrepare). Then, in one transaction
// of the work file, empties Pag_1 and Articole_3, writes the first page and one sheet for each
// three articles in the procedure's order (the last sheet's missing articles Null). A failure
// throws DbError and leaves the file as it was. The rules: Fisier_SAD is the number ("XXX"
// without one), "-", the date in the short form, "-", the office; Numar_File is the number of
// sheets; Numar_Data_Factura keeps the first 255 characters; Semnatura is the login name or a
// single blank; the answers and the contract take the file's defaults.
FillOutcome fillValueDeclaration(const db::Database& firm, const db::Database& workFile, const db::DvGroupKey& group,
                                 const ValueDeclarationFillContext& context);

// Rule: the sheets of n articles, three a sheet: n / 3 rounded up (1, 3, 4, 6, 7 give 1, 1, 2, 2, 3).
int sheetCount(int articles);

} // namespace tarvix::declarations
