#pragma once

#include <QString>

namespace tarvix::ProgramVersion {

// The program's version, the build's project version (its third number is the revision).
int majorNumber();
int minorNumber();
int revisionNumber();

// Major "." minor, then the revision with nothing between them: 3, 0, 0 gives "3.00".
QString text(int majorNumber, int minorNumber, int revisionNumber);
QString text();

} // namespace tarvix::ProgramVersion
