#pragma once

#include "takeover/logic/ModelSelection.h"

#include "database/RecordSet.h"

#include <memory>

namespace tarvix::takeover {

// The import models as their editor holds them: the header rows of StructuraFisiereAntet that
// a selection gives (a new, unsaved one for a new model) and, following the current header, its
// column rows of StructuraFisiereContinut, header columns first, then by column number. Both
// write back by their keys; a new column row takes the model's name.
struct ImportModelRecords {
    enum Header {
        NumeStructura, Destinatia, TipFisier, Structura, Delimitator, FormatNr, ColumnHeader, SchemaIniName,
        SortOrder, DataBaseFormat, DataBaseName, TableName, ExtensieFisier, LocatieImplicita, WorkSheetName,
        SimbolPreferinte, HeaderCount
    };
    enum Column {
        ColNumeStructura, NumarColoana, CaracterInceput, CaracterSfirsit, Antet, TabelDestinatie, DestColumnName,
        Format, ValoareImplicita, MarimeMaxima, Grup, Formula, ColumnId, ColumnCount
    };

    std::unique_ptr<db::RecordSet> header;
    std::unique_ptr<db::RecordSet> columns;

    static QStringList headerFields();
    static QStringList columnFields();

    // Throws DbError when either set cannot be read.
    static ImportModelRecords open(const db::Database& firm, const ModelSelection& selection);
    // Appends a new, unsaved model header (no yes/no ticked) and makes it current.
    void addNewModel() const;
};

} // namespace tarvix::takeover
