#pragma once

#include "ImportModel.h"
#include "ReaderSettings.h"
#include "Staging.h"

#include <memory>
#include <optional>

namespace tarvix::takeover {

// A model's source staged for its queries: the staged rows and the source as the query texts
// name it ("[Facturi_Nou.txt]", "[Sheet1$]", "[Facturi]").
struct OpenedSource {
    std::unique_ptr<StagedSource> staged;
    QString source;
    // DATABASE with a SELECT in TableName: the query text itself.
    QString query;
    // A text file: the encoding its bytes were read in.
    std::optional<TextEncoding> textEncoding;
};

// Prepares (text) and stages the model's source. Throws FileError.
OpenedSource OpenModelSource(const ImportModel& model, const QString& filePath, const QString& sheetName,
                             const ReaderSettings& settings);

// The text of the whole-source query: "SELECT * FROM " and the source, or the model's own
// SELECT; then one blank and the Sort_Order.
QString BufferQuery(const ImportModel& model, const OpenedSource& opened);

} // namespace tarvix::takeover
