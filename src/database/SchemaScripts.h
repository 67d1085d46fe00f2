#pragma once

#include <QString>
#include <QVector>

namespace tarvix::db {

// Which database a schema script builds.
enum class SchemaKind { Common, Firm };

// One numbered upgrade step: the script that brings a database from version-1 to version.
struct SchemaStep {
    SchemaKind kind;
    int version;
    QString name;
    QString script; // in the portable form; the dialect translates it; a line "-- @program <name>"
                    // hands that point of the step to the program (SchemaPrograms.h)
};

// The schema scripts shipped inside the program (resource folder :/schema/common and :/schema/firm),
// ordered by the number their file names start with ("0001_firme.sql").
class SchemaScripts {
public:
    static QVector<SchemaStep> steps(SchemaKind kind);
    static QVector<SchemaStep> allSteps();
    static int latestVersion(SchemaKind kind);

    // Splits a script into statements at the semicolons that end them; a trigger body
    // (up to its END) and a dollar-quoted body stay whole; comments are dropped.
    static QStringList splitStatements(const QString& script);
};

} // namespace tarvix::db
