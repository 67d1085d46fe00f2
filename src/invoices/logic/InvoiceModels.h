#pragma once

#include "core/CodePage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tarvix::invoices {

// The text files that let a new export invoice start from prepared text, all under
// <data>/System/FacturiExport and all in the exchange code page with CR LF line ends:
//  - models, Modele/<name>.txt: one line per control of the header window, its name, "=" and
//    its value, the line breaks of a value written "|";
//  - the firm's standard invoice text, Modele/Standard/<fiscal code>.txt;
//  - the declarations of origin, DecOrigine/DecOrig.txt (DeclarationOfOrigin.h).

QString invoiceModelsFolder();
QString standardTextsFolder();
QString declarationsOfOriginFolder();
// Creates the three folders when missing (first start).
void ensureInvoiceFolders();

// The lines of a text file in the code page, without their line ends (CR LF, LF or CR); a
// missing or unreadable file gives no line.
QStringList readTextLines(const QString& path, const CodePage& codePage);
// Writes the lines, each followed by CR LF, replacing the file. Throws FileError.
void writeTextLines(const QString& path, const QStringList& lines, const CodePage& codePage);

// The model a name saves when the user gives none (or "|"); replaced without a question.
QString lastInvoiceModelName();
// The name typed for a model made fit to name a file inside Modele: ". ! @ % & *", path
// separators and the characters a file name cannot hold become "_", blanks at either end go;
// nothing left (or "|") gives lastInvoiceModelName(). So "Standard/1" cannot reach the
// standard texts and "../x" stays inside the folder.
QString cleanModelName(const QString& typed);
// The file of a cleaned model name; nullopt for a name that still cannot name a file (too
// long), of which no model is written.
std::optional<QString> modelFilePath(const QString& name);

// One line of a model: the control's name and its value (line breaks as CR LF).
struct ModelEntry {
    QString control;
    QString value;
    bool operator==(const ModelEntry&) const = default;
};
using InvoiceModel = QList<ModelEntry>;

// Writes the model file; every line break of a value (CR LF or LF) becomes "|". Throws FileError.
void writeInvoiceModel(const QString& path, const InvoiceModel& model, const CodePage& codePage);
// The entries of a model file in file order, every "|" of a value turned into CR LF; a line
// without "=" is passed over; a missing file gives none.
InvoiceModel readInvoiceModel(const QString& path, const CodePage& codePage);

// The model picker's first entry: a blank invoice.
QString manualEntry();
// The picker's entries: manualEntry(), then every file of Modele by the part of its name before
// its first "." (files without "." give none), in the order the folder lists them.
QStringList modelPickerEntries();
// The model a chosen entry starts: the entry when Modele holds "<entry>.txt", else empty (a
// blank invoice).
QString chosenModel(const QString& entry);

// The firm's standard text file, named by its fiscal code; nullopt for a code that cannot name
// a file (then nothing is read or written).
std::optional<QString> standardTextPath(const QString& fiscalCode);
// The firm's standard text: the file's lines joined by CR LF, the empty (or single blank)
// lines before the first other line left out; a missing file gives the empty text.
QString readStandardText(const QString& fiscalCode, const CodePage& codePage);
// Replaces the firm's standard text file with the text followed by CR LF. False when it could
// not be written.
bool writeStandardText(const QString& fiscalCode, const QString& text, const CodePage& codePage);

} // namespace tarvix::invoices
