#pragma once

#include "core/CodePage.h"

#include <QString>
#include <QStringList>

namespace tarvix::invoices {

// The declarations of origin, DecOrigine/DecOrig.txt, read line by line: a line of 1 to 29
// characters (blanks counted) names a language, and the second line after it is that
// language's declaration (the line between is not used). Longer lines and empty lines never
// name a language; a language may come several times, each time with its declaration.

QString declarationsOfOriginFile();
// The language lines in file order, unchanged (blanks and repeats kept).
QStringList declarationLanguages(const QStringList& lines);
// Every declaration of the chosen language, in file order: the lines whose language line,
// without the blanks around it, equals the choice. A language line the file ends after gives none.
QStringList declarationsOf(const QStringList& lines, const QString& language);
// The comments box after the declarations were added: each declaration becomes the text of an
// empty box (no text, or a single blank), else follows the text after CR LF.
QString appendDeclarations(const QString& comments, const QStringList& declarations);

// The same, read from the file in the code page.
QStringList declarationLanguages(const CodePage& codePage);
QStringList declarationsOf(const QString& language, const CodePage& codePage);

} // namespace tarvix::invoices
