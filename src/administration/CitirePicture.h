#pragma once

#include "database/Database.h"

#include <QImage>
#include <QString>

namespace tarvix::admin {

// A firm's letterhead picture, kept as the picture file's own bytes (BMP, GIF, JPEG) in the
// column Antet of its row of Firme, found by the fiscal code.
class CitirePicture {
public:
    // The letterhead of the firm, or a null image when it has none or it cannot be read.
    // Shows nothing. The bytes are decoded in memory: no temporary file is written.
    static QImage LoadLetterhead(const db::Database& common, const QString& fiscalCode);

    // Stores the bytes of an image file as the firm's letterhead. A file that is not a picture
    // shows "Invalid Picture File!" and stores nothing. Any other failure (no row for the fiscal
    // code, a file that cannot be read, a refusal by the database) returns false with its
    // reason in `error` and shows nothing; the row keeps its previous letterhead.
    static bool StoreLetterhead(const db::Database& common, const QString& fiscalCode, const QString& path,
                                QString* error = nullptr);
};

} // namespace tarvix::admin
