/*
 * Picks languages and declarations out of text lines and appends chosen declarations to a comments
 * text. The parsing works on lines in memory; the overloads taking a code page call readTextLines
 * each time and pass the result on.
 */
#include "DeclarationOfOrigin.h"

#include "InvoiceModels.h"

#include <QDir>

namespace tarvix::invoices {

namespace {

bool isLanguageLine(const QString& line)
{
    return !line.isEmpty() && line.size() < 30;
}

} // namespace

QString declarationsOfOriginFile()
{
    return QDir(declarationsOfOriginFolder()).filePath(QStringLiteral("DecOrig.txt"));
}

QStringList declarationLanguages(const QStringList& lines)
{
    QStringList languages;
    for (const QString& line : lines)
        if (isLanguageLine(line))
            languages << line;
    return languages;
}

QStringList declarationsOf(const QStringList& lines, const QString& language)
{
    QStringList found;
    if (language.isEmpty())
        return found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The file's line is trimmed but the choice is not, so language must arrive without
        // surrounding blanks.
        if (!isLanguageLine(lines[i]) || lines[i].trimmed() != language)
            continue;
        if (i + 2 >= lines.size())
            break;
        found << lines[i + 2];
        i += 2; // reading goes on after the declaration
    }
    return found;
}

QString appendDeclarations(const QString& comments, const QStringList& declarations)
{
    QString text = comments;
    for (const QString& declaration : declarations) {
        if (text.isEmpty() || text == QLatin1String(" "))
            text = declaration;
        else
            text += QStringLiteral("\r\n") + declaration;
    }
    return text;
}

QStringList declarationLanguages(const CodePage& codePage)
{
    return declarationLanguages(readTextLines(declarationsOfOriginFile(), codePage));
}

QStringList declarationsOf(const QString& language, const CodePage& codePage)
{
    return declarationsOf(readTextLines(declarationsOfOriginFile(), codePage), language);
}

} // namespace tarvix::invoices
