#pragma once

#include "LookupTarget.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace tarvix::db {
class Dialect;
}

namespace tarvix::lookup {

// One value to copy: a cell of the target row receives a field of the row found.
struct LookupPair {
    int targetColumn = -1; // column of the target row
    int sourceField = 0;   // 0-based position of the field in the row found
};

// Where the rates of a tariff row go in the target row (-1: not asked for).
struct TariffRateColumns {
    int duty = -1;           // customs duty rate
    int commission = -1;     // customs commission rate
    int vat = -1;            // VAT rate
    int excise = -1;         // excise rate
    int additionalCode = -1; // additional code of the declaration system
};

// What a document grid asks about a code typed into one of its cells, for the cell lookup
// (LookupCellCode) and for the pick list (Frm_CautareTabele) alike. The grid fills it at the
// moment of the check; the lookup writes resultText back.
// - Table mode: `sql` (with its bound `params`) selects the rows of a code list, the code first
//   and its description second: narrowed to the typed code for the lookup, the whole list for
//   the pick list. Every value the user typed is one of `params`, never part of `sql`.
// - Tariff mode: the customs tariff at `tariffDate` (IMP_Tarif_Vamal): the lookup reads the
//   row of the typed code, the pick list every code in force at the date.
struct LookupRequest {
    static constexpr char window[] = "Frm_CautareTabele";

    // The code typed into the cell (a tariff code as tariffLookupCode() gives it).
    QString value;
    // The row that receives the values; it gets the focus after a found lookup.
    std::shared_ptr<LookupTarget> target;

    bool tariffMode = false;

    // Table mode.
    QString sql;
    QVariantList params;
    bool onFirmDatabase = false; // the firm's database, else the common one
    // The values to copy, in order (at most nine; more copy nothing). The eighth pair keeps
    // its cell's value when the field found is Null or empty.
    QList<LookupPair> pairs;
    // The pick list may add a row to the list's table when it is named (its key columns too);
    // a new row receives these values before it is stored (the entry editor's goods kind in
    // "Grupa", say).
    QString table;
    QStringList keyColumns;
    QVariantHash newRowValues;

    // Tariff mode: pairs[0] copies the code; the rates follow unless ignoreOrigin is set or
    // the row's preference cell (originColumn) is empty.
    QDate tariffDate;
    bool ignoreOrigin = true;
    int originColumn = -1;
    TariffRateColumns rateColumns;

    // Out: the text the grid's window shows after the lookup or the pick list.
    QString resultText;
};

// The condition of a code list's SELECT that its column equals the typed code without regard to
// case, Romanian letters included, on either engine; the code is its one bound value.
QString codeEquals(const db::Dialect& dialect, const QString& column);

// The request of a code list's cell (table mode, common database): `code` and `description`
// of `table`, the code copied into `column`; narrowed to the typed code for the lookup, the
// whole list (ordered by code) for the pick list.
LookupRequest codeListRequest(const db::Dialect& dialect, const QString& table, const QString& code,
                              const QString& description, int column, const QString& typed, bool narrowed);

// The request of a tariff cell: the tariff in force at `date`, the code copied into
// `codeColumn`, no rates (a line's preference cell, when it has one, is `originColumn`).
LookupRequest tariffRequest(const QDate& date, int codeColumn, int originColumn = -1);

// The code that a tariff cell sends to the lookup: a code of exactly 8 characters (the
// combined nomenclature) becomes the 11-character tariff code by "000"; any other code goes as
// typed.
inline QString tariffLookupCode(const QString& typed)
{
    return typed.size() == 8 ? typed + QStringLiteral("000") : typed;
}

} // namespace tarvix::lookup
