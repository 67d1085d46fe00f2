#pragma once

#include <QString>

namespace tarvix::admin {

// The tidy-up of a typed firm database name: blanks cut at both ends and the characters
// . , ! @ % $ / \ + - * & ; : removed. What is left still has to pass the server's name check
// (letters, digits and "_"), which refuses blanks, apostrophes and brackets.
class FirmDatabaseName {
public:
    static QString clean(const QString& typed);
    // The data file name proposed for a cleaned name: the name followed by "_Data".
    static QString fileNameFor(const QString& cleaned) { return cleaned + QStringLiteral("_Data"); }
};

} // namespace tarvix::admin
