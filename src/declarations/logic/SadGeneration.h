#pragma once

#include "ExportSad.h"
#include "ImportSad.h"
#include "SadFileWriter.h"

#include "database/Database.h"
#include "database/DocumentKeys.h"

namespace tarvix::declarations {

// Where a generation writes and what it writes with.
struct SadDestination {
    QString asyFolder;  // the setting AsyPath
    QString dataFolder; // the program's data folder (System/SAD stands in without AsyPath)
};

// A file written: where, whether the customs software was missing, how many articles, and the
// characters written otherwise than they stood.
struct SadWritten {
    SadPlacement placement;
    int articles = 0;
    QList<SadIssue> issues;
};

// One import declaration's run, for the group the window was opened for.
struct ImportSadRun {
    db::DvGroupKey group;
    bool perDocument = false; // CumulPeDoc
    bool renumber = false;    // Reclaculeaza_Art
    SadHeader header;
    SadMarks marks = SadMarks::DinColete;
    QList<AttachedDocument> documents;
    SadOptions options;
    SadDestination destination;
};

// The import generation after the window's required fields: the file name checked, the
// articles renumbered when asked (IMP_Calculeaza_Articol_Nr or _Detaliu as the group keeps its
// documents; a validated group keeps its numbers), the lines checked for the values the file
// needs (checkImportSadLines: each gap named by article, line and box), the articles read
// (IMP_GENERARE_SAD), the file built and written. The renumbering stays done whatever follows. Throws SadRefusal (a bad
// name, "Nimic de generat", a missing value), DbError or SadWriteError; nothing is written then.
SadWritten runImportSad(const db::Database& firm, const ImportSadRun& run);

// One export declaration's run, for the declaration the window was opened for.
struct ExportSadRun {
    db::DeclarationKey declaration;
    ExportSadOptions choice;
    SadHeader header;
    SadMarks marks = SadMarks::CantitateUm;
    QList<AttachedDocument> documents;
    SadOptions options;
    SadDestination destination;
};
SadWritten runExportSad(const db::Database& firm, const ExportSadRun& run);

// The file name the window's SadFile gives, or SadRefusal with sadFileNameRefusal.
QString checkedSadStem(const QString& typed);

} // namespace tarvix::declarations
