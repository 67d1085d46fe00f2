#pragma once

#include "core/Decimal.h"
#include "database/Database.h"
#include "database/DocumentKeys.h"
#include "database/RecordSetOptions.h"

#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace tarvix::db {
class RecordSet;
}

namespace tarvix::invoices {

// The columns of an export invoice's lines, in the lines window's order.
struct InvoiceLine {
    enum Column {
        DocumentNumar, DocumentData, Pozitia, CodMaPf, Comanda, CodMaPfPartener, ComandaPartener, Denumire,
        Denumire1, ExistaPreferinte, Preferinte, TaraOrigine, CodVamal, Cantitate, Um, PretUnitar, Valoare, Net,
        Brut, Colete, ModAmbalare, Valoare1, Valoare2, Valoare3, Valoare4, Valoare5, ModCalculValoare, Count
    };
    static const QStringList& fields();
};

// The invoice's header row (number and date) and its lines by position, editable unless
// viewOnly; a new line takes the invoice's key from the header row. Throws DbError.
struct InvoiceLineRecords {
    std::unique_ptr<db::RecordSet> header;
    std::unique_ptr<db::RecordSet> lines;
};
InvoiceLineRecords openInvoiceLines(const db::Database& firm, const db::ExportInvoiceKey& invoice, bool viewOnly);
// Whether the invoice's header is stored (the lines of an invoice without one are not offered).
bool invoiceHeaderStored(const db::Database& firm, const db::ExportInvoiceKey& invoice);

// The calculation mode a line typed by hand takes: that of the first line, "1" without one.
QString handLineMode(const db::RecordSet& lines);

// A line's cells by column, as the grid holds them.
using InvoiceLineCells = QVector<QVariant>;

// The arithmetic after a cell of a line was accepted (missing values count as 0, nothing
// rounded but to the columns' 6 decimals):
// - Cantitate: Valoare = Cantitate x Pret_Unitar; and when Brut is missing, the unit net weight
//   the article brought becomes the line's: Net = Cantitate x Net, Brut = Net. Example: 0.5 kg
//   a piece, price 10, quantity 4: Valoare 40, Net 2, Brut 2; quantity 6 then: Valoare 60,
//   weights kept.
// - Pret_Unitar: Valoare = Cantitate x Pret_Unitar.
// - Valoare: Pret_Unitar = Valoare / Cantitate when the quantity is not 0 (100 / 8 = 12.5).
// Returns the cells after the rule.
InvoiceLineCells followInvoiceLineEdit(const InvoiceLineCells& cells, int column);


// Before a line is written: the captions of the required columns that are missing, in order
// (Poz., Cod PF / Material, Denumire, UM, Cantitate, Valoare Valuta); then a quantity of 0 is
// refused; a line that passes gets its mode (when it has none) and Pret_Unitar = Valoare /
// Cantitate (6 decimals).
QStringList missingLineFields(const InvoiceLineCells& cells);
bool zeroQuantity(const InvoiceLineCells& cells);
InvoiceLineCells settledLine(const InvoiceLineCells& cells, const QString& mode);

// The footers: sums of Valoare, Colete, Brut, Net and Cantitate over the lines (missing: 0).
struct InvoiceLineTotals {
    Decimal value, packages, gross, net, quantity;
};
InvoiceLineTotals invoiceLineTotals(const db::RecordSet& lines);

} // namespace tarvix::invoices
