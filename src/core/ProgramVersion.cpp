/*
 * Hands out the three version numbers the build defines as macros and joins them into the version
 * text; compilation stops if one of them is undefined.
 */
#include "ProgramVersion.h"

#if !defined(TARVIX_VERSION_MAJOR) || !defined(TARVIX_VERSION_MINOR) || !defined(TARVIX_VERSION_REVISION)
#error "The build gives the program's version (TARVIX_VERSION_MAJOR, _MINOR, _REVISION) from the project's."
#endif

namespace tarvix::ProgramVersion {

int majorNumber()
{
    return TARVIX_VERSION_MAJOR;
}

int minorNumber()
{
    return TARVIX_VERSION_MINOR;
}

int revisionNumber()
{
    return TARVIX_VERSION_REVISION;
}

QString text(int majorNumber, int minorNumber, int revisionNumber)
{
    // The revision is not padded: 3, 1, 12 gives "3.112".
    return QString::number(majorNumber) + QLatin1Char('.') + QString::number(minorNumber)
        + QString::number(revisionNumber);
}

QString text()
{
    return text(majorNumber(), minorNumber(), revisionNumber());
}

} // namespace tarvix::ProgramVersion
