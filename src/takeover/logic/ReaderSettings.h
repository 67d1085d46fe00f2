#pragma once

#include "core/CodePage.h"

#include <QtGlobal>

namespace tarvix {
struct AppState;
}

namespace tarvix::takeover {

// What a reader may take from one external file. Past any of them the reading stops with a
// FileError naming the file and the limit, before memory runs out.
struct ReaderLimits {
    // The file's size (the setting MarimeMaximaPreluareMB, in megabytes).
    qint64 fileBytes = qint64(64) << 20;
    // Characters of one text line and fields of one line.
    int lineCharacters = 1 << 20;
    int lineFields = 4096;
    // What the staged rows may hold in memory, counted as the bytes of their values.
    qint64 bufferBytes = qint64(512) << 20;
    // How long one of the model's query texts may run.
    int queryTimeoutMs = 60000;
};

// The settings a reading follows: the code page of text files, the workstation's decimal
// notation (the notation the normalised copy of a delimited file is written in) and the limits.
struct ReaderSettings {
    CodePage codePage = CodePage::windows1250();
    bool decimalSeparatorIsNotDot = false;
    ReaderLimits limits;

    // From the application state: CodPagina, the decimal flag, the file-size setting.
    static ReaderSettings fromState(const AppState& state);
};

} // namespace tarvix::takeover
