/*
 * Stores and reads the text files from which an invoice can be started: models and the firm's
 * standard text. Everything passes through readTextLines and writeTextLines, which handle the code
 * page and the line ends, so the functions above them deal only in lines. A typed name goes
 * through cleanModelName and then modelFilePath before writing; in the other direction
 * modelPickerEntries lists names and chosenModel confirms that one has a file.
 */
#include "InvoiceModels.h"

#include "core/AppPaths.h"
#include "core/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tarvix::invoices {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

} // namespace

QString invoiceModelsFolder()
{
    return AppPaths::systemPath(QStringLiteral("FacturiExport/Modele"));
}

QString standardTextsFolder()
{
    return AppPaths::systemPath(QStringLiteral("FacturiExport/Modele/Standard"));
}

QString declarationsOfOriginFolder()
{
    return AppPaths::systemPath(QStringLiteral("FacturiExport/DecOrigine"));
}

void ensureInvoiceFolders()
{
    // mkpath also creates missing parent folders and succeeds when the folder already exists, so
    // repeated calls do no harm.
    for (const QString& folder : {invoiceModelsFolder(), standardTextsFolder(), declarationsOfOriginFolder()})
        QDir().mkpath(folder);
}

QStringList readTextLines(const QString& path, const CodePage& codePage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = codePage.decodeText(file.readAll()).text;
    // CR LF has to be replaced before the lone CR, or each CR LF would turn into two line breaks
    // and add an empty line.
    text.replace(kLineEnd, QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Splitting an empty text would give one empty line, so an empty file is answered here; a file
    // holding just one line end does give one empty line.
    if (text.isEmpty())
        return {};
    // The last line counts without a line end; a final line end closes the last line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

void writeTextLines(const QString& path, const QStringList& lines, const CodePage& codePage)
{
    QString text;
    for (const QString& line : lines)
        text += line + kLineEnd;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves the previous file intact. An error during write is remembered and makes commit return
    // false, which is why the check sits there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Fisierul %1 nu poate fi scris: %2").arg(path, file.errorString()));
    file.write(codePage.encode(text).bytes);
    if (!file.commit())
        throw FileError(QStringLiteral("Fisierul %1 nu poate fi scris: %2").arg(path, file.errorString()));
}

QString lastInvoiceModelName()
{
    return QStringLiteral("_UltimaFactura");
}

QString cleanModelName(const QString& typed)
{
    if (typed.isEmpty() || typed == QLatin1String("|"))
        return lastInvoiceModelName();
    QString name = typed;
    // The dot matters for the picker, which cuts file names at the first one: a model saved as
    // "v1.2.txt" would be listed as "v1" and not be found again.
    for (const QChar c : {u'.', u'!', u'@', u'%', u'&', u'*'})
        name.replace(c, QLatin1Char('_'));
    name = SafeFileNamePart(name);
    // Tested again because the cleaning itself may leave nothing of the typed name.
    return name.isEmpty() ? lastInvoiceModelName() : name;
}

std::optional<QString> modelFilePath(const QString& name)
{
    if (!IsSafeFileStem(name))
        return std::nullopt;
    return QDir(invoiceModelsFolder()).filePath(name + QStringLiteral(".txt"));
}

void writeInvoiceModel(const QString& path, const InvoiceModel& model, const CodePage& codePage)
{
    QStringList lines;
    for (const ModelEntry& entry : model) {
        QString value = entry.value;
        // A value must fit on one line of the file, so its breaks are folded into "|"; the pair
        // goes first, so that CR LF gives one "|" and not two.
        value.replace(kLineEnd, QStringLiteral("|"));
        value.replace(QLatin1Char('\n'), QLatin1Char('|'));
        value.replace(QLatin1Char('\r'), QLatin1Char('|'));
        lines << entry.control + QLatin1Char('=') + value;
    }
    writeTextLines(path, lines, codePage);
}

InvoiceModel readInvoiceModel(const QString& path, const CodePage& codePage)
{
    InvoiceModel model;
    for (const QString& line : readTextLines(path, codePage)) {
        // Only the first "=" separates, so a value may contain more of them: "A=b=c" gives control
        // "A" and value "b=c".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        QString value = line.mid(equals + 1);
        value.replace(QLatin1Char('|'), kLineEnd);
        model << ModelEntry{line.left(equals), value};
    }
    return model;
}

QString manualEntry()
{
    return QStringLiteral("INTRODUCERE MANUALA");
}

QStringList modelPickerEntries()
{
    QStringList entries{manualEntry()};
    const QDir folder(invoiceModelsFolder());
    // Files of any extension are listed, so an entry is not yet proof of a model; chosenModel
    // looks for the .txt file.
    for (const QString& file : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        const qsizetype dot = file.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            entries << file.left(dot);
    }
    return entries;
}

QString chosenModel(const QString& entry)
{
    // The name is checked before it becomes part of a path; an entry that fails is treated like
    // the manual one.
    if (entry.isEmpty() || entry == manualEntry() || !IsSafeFileStem(entry))
        return {};
    return FileExists(QDir(invoiceModelsFolder()).filePath(entry + QStringLiteral(".txt"))) ? entry : QString();
}

std::optional<QString> standardTextPath(const QString& fiscalCode)
{
    if (!IsSafeFileStem(fiscalCode))
        return std::nullopt;
    return QDir(standardTextsFolder()).filePath(fiscalCode + QStringLiteral(".txt"));
}

QString readStandardText(const QString& fiscalCode, const CodePage& codePage)
{
    const std::optional<QString> path = standardTextPath(fiscalCode);
    if (!path)
        return {};
    QString text;
    bool started = false;
    for (const QString& line : readTextLines(*path, codePage)) {
        // While nothing but blanks was read, a line replaces the text instead of following it.
        if (!started) {
            // Lines "", " ", "A", "", "B" give "A", an empty line and "B": blanks are dropped only
            // until the first real line. If nothing else follows, the last blank line read is the
            // result.
            text = line;
            started = !(line.isEmpty() || line == QLatin1String(" "));
        } else {
            text += kLineEnd + line;
        }
    }
    return text;
}

bool writeStandardText(const QString& fiscalCode, const QString& text, const CodePage& codePage)
{
    const std::optional<QString> path = standardTextPath(fiscalCode);
    if (!path)
        return false;
    try {
        // The text's own line breaks stay CR LF; one line end follows it.
        QString lines = text;
        // Existing CR LF pairs are reduced to LF first; expanding them directly would produce CR
        // CR LF. The whole text is then passed as a single line, so writeTextLines adds just one
        // line end after it, which readTextLines takes off again.
        lines.replace(kLineEnd, QStringLiteral("\n"));
        writeTextLines(*path, {lines.replace(QLatin1Char('\n'), kLineEnd)}, codePage);
    } catch (const FileError&) {
        return false;
    }
    return true;
}

} // namespace tarvix::invoices
