#pragma once

#include "SadBody.h"

#include "core/FileHelpers.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvix::declarations {

// Rule (file name): the window's SadFile names a file, never a path: letters A to Z (either
// case), digits, "_" and "-" only, refused otherwise; a longer name is cut to its first 8
// characters. nullopt for a refused name.
std::optional<QString> sadFileStem(const QString& typed);
// "Numele fisierului SAD (<name>) poate contine doar litere, cifre, "_" si "-"."
QString sadFileNameRefusal(const QString& typed);

// Where a declaration file goes: <AsyPath>SAD/<stem>.SAD when the folder AsyPath exists;
// otherwise (the customs software is not installed here) System/SAD/<stem>.SAD of the data
// folder, which stands in for the root of drive C:, the folder created.
struct SadPlacement {
    QString path;
    bool asyMissing = false;
};
SadPlacement placeSadFile(const QString& asyFolder, const QString& dataFolder, const QString& stem);

// A file that could not be written: the file device's error number and its text.
class SadWriteError : public FileError {
public:
    SadWriteError(int number, const QString& message) : FileError(message), m_number(number) {}
    int number() const { return m_number; }

private:
    int m_number;
};

// Writes the whole file through a temporary file that then replaces the named one, so that a
// failure leaves an earlier file of that name untouched. The fallback folder is created
// (`createFolder`); the customs software's own SAD folder is not. Throws SadWriteError.
void writeSadBytes(const SadPlacement& placement, const QByteArray& bytes);

// "A fost generat fisierul :", CR LF, the path, CR LF, "Articole: " and n, CR LF, "Folositi
// optiunea VERIFICARE LOCALA", then the characters written otherwise than they stood.
QString sadSuccessMessage(const QString& path, int articles, const QList<SadIssue>& issues);
// The list of those characters, one a line: "G102: "Ж" (U+0416) scris "?"", "A9-A11, articolul 2:
// caracterul de control U+000A scris ca spatiu"; empty without issues.
QString sadIssuesText(const QList<SadIssue>& issues);

} // namespace tarvix::declarations
