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

// What stopped a write, as the message names it.
enum class SadWriteCause { FolderMissing, NotAFolder, NoRights, ReadOnlyDisk, DiskFull, TooLarge, Other };
// The cause of a system error number (errno; a Windows error is mapped to its errno first).
SadWriteCause sadWriteCause(int systemError);
// The Romanian message of a cause for the file at `path` (its folder named where it is the
// cause); `detail` is the system's own text, added only to "Other":
// "Folderul <folder> nu exista: fisierul <path> nu s-a putut scrie."
// "<folder> nu este un folder: fisierul <path> nu s-a putut scrie."
// "Nu aveti drept de scriere in folderul <folder>: fisierul <path> nu s-a putut scrie."
// "Discul folderului <folder> este doar pentru citire: fisierul <path> nu s-a putut scrie."
// "Discul este plin: fisierul <path> nu s-a putut scrie."
// "Fisierul <path> depaseste marimea permisa pe acest disc: nu s-a putut scrie."
// "Fisierul <path> nu s-a putut scrie: <detail>"
QString sadWriteCauseText(SadWriteCause cause, const QString& path, const QString& detail = {});

// A file that could not be written: the system's error number and the message of its cause.
class SadWriteError : public FileError {
public:
    SadWriteError(int number, const QString& message) : FileError(message), m_number(number) {}
    int number() const { return m_number; }

private:
    int m_number;
};

// Writes the whole file through a temporary file beside it ("<name>.SAD.tmp-" and six random
// characters) that then replaces the named one, so that a failure leaves an earlier file of that
// name untouched; a failed write removes its temporary file, and one left by a write that was
// stopped (the program killed, the machine off) is removed by the next write of that name or at
// the next start (removeSadLeftovers). The fallback folder is created; the customs software's own
// SAD folder is not. Throws SadWriteError naming the cause (sadWriteCauseText).
void writeSadBytes(const SadPlacement& placement, const QByteArray& bytes);

// The temporary files that stopped writes left in the two folders a declaration file can go to
// (<AsyPath>SAD and System/SAD of the data folder), removed; how many. Nothing is reported.
int removeSadLeftovers(const QString& asyFolder, const QString& dataFolder);

// "A fost generat fisierul :", CR LF, the path, CR LF, "Articole: " and n, CR LF, "Folositi
// optiunea VERIFICARE LOCALA", then the characters written otherwise than they stood.
QString sadSuccessMessage(const QString& path, int articles, const QList<SadIssue>& issues);
// The list of those characters, one a line: "G102: "Ж" (U+0416) scris "?"", "A9-A11, articolul 2:
// caracterul de control U+000A scris ca spatiu"; empty without issues.
QString sadIssuesText(const QList<SadIssue>& issues);

} // namespace tarvix::declarations
