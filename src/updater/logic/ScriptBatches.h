#pragma once

#include <QList>
#include <QString>

namespace tarvix::updater {

// One batch of a package script: the text between two separator lines, run `repeat` times in
// order; `firstLine` is the script's line it starts on (1 for the first).
struct ScriptBatch {
    QString text;
    int firstLine = 1;
    int repeat = 1;
};

// A package script split into batches, as the server's command-line tool reads scripts: a line
// holding only "GO" (any case, blanks around it), optionally with a count of runs ("GO 3"),
// ends a batch and is itself no statement. A script without such a line is one batch; batches
// without a statement are dropped.
QList<ScriptBatch> scriptBatches(const QString& script);

// Why a script may not run, or the empty text: a statement at its top level that controls the
// transaction (BEGIN, COMMIT, ROLLBACK, END, SAVEPOINT, RELEASE, START TRANSACTION, ABORT),
// which would end the one transaction the script runs and is recorded in, named with its line.
// A BEGIN or END inside a trigger or function body belongs to that body and is no such statement.
QString transactionControlRefusal(const QString& script);

} // namespace tarvix::updater
