#pragma once

#include <QString>

#include <functional>

namespace tarvix::declarations {

// The largest parcel the diskette copy takes: a parcel of this many kilobytes or more (FileSizeKb)
// is refused.
inline constexpr qint64 kParcelCopyLimitKb = 1200;

// How the copy of the parcel to its destination ended, and the message it shows (none when it
// succeeded: the menu then says "Copiere Reusita").
struct ParcelCopyOutcome {
    bool copied = false;
    QString message;
    QString title; // "EROARE", or the program's own title for a missing parcel
};

// Copies one file to another, replacing it; false (with the reason) when it failed. The copy of the
// parcel takes the default one (a temporary file in the destination folder renamed over the
// target); a test hands in another.
using ParcelFileCopier = std::function<bool(const QString& source, const QString& target, QString* error)>;
bool copyFileReplacing(const QString& source, const QString& target, QString* error);

// Copies the parcel `source` to the folder `destination` (the setting ColetDestinatie, the
// stand-in for drive A:), under the parcel's own file name: a missing parcel gives "Nu exista
// fisierul : " and its path; the parcel is compacted (a failed compaction is reported and the copy
// goes on with the file as it was); a parcel of kParcelCopyLimitKb or more is refused, the message
// naming the limit; an empty destination, or one that is not a ready, writable folder, gives
// "Floppy A:  nu este disponibil". The copy counts as made only when the file it wrote has the
// parcel's size and checksum: a failed copy is reported even when an earlier copy lies there.
ParcelCopyOutcome copyParcel(const QString& source, const QString& destination,
                             const ParcelFileCopier& copier = copyFileReplacing);

} // namespace tarvix::declarations
