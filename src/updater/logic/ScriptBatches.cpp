/*
 * Splits a package script at its "GO" lines and finds top-level statements that would control the
 * transaction. Each batch carries its first line number, which transactionControlRefusal uses to
 * turn a position inside a batch into a line of the whole script. Both functions rely on
 * splitStatements for what counts as a statement.
 */
#include "ScriptBatches.h"

#include "database/SchemaScripts.h"

#include <QRegularExpression>
#include <QStringList>

namespace tarvix::updater {

QList<ScriptBatch> scriptBatches(const QString& script)
{
    static const QRegularExpression separator(QStringLiteral("^\\s*GO(?:\\s+(\\d+))?\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QList<ScriptBatch> batches;
    ScriptBatch current;
    // Ends the batch under way. One without a statement is dropped, but the next still gets its
    // true first line.
    const auto close = [&](int repeat, int nextLine) {
        current.repeat = repeat;
        if (!db::SchemaScripts::splitStatements(current.text).isEmpty())
            batches << current;
        current = ScriptBatch{QString(), nextLine, 1};
    };
    const QStringList lines = QString(script).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch go = separator.match(lines.at(i));
        if (go.hasMatch()) {
            close(go.captured(1).isEmpty() ? 1 : qMax(1, go.captured(1).toInt()), i + 2);
            continue;
        }
        current.text += lines.at(i) + QLatin1Char('\n');
    }
    // The text after the last separator has no "GO" to close it.
    close(1, lines.size() + 1);
    return batches;
}

QString transactionControlRefusal(const QString& script)
{
    static const QRegularExpression control(
        QStringLiteral("^(BEGIN|COMMIT|ROLLBACK|END|SAVEPOINT|RELEASE|ABORT|START\\s+TRANSACTION)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    for (const ScriptBatch& batch : scriptBatches(script)) {
        int from = 0;
        for (const QString& statement : db::SchemaScripts::splitStatements(batch.text)) {
            const QString firstLine = statement.section(QLatin1Char('\n'), 0, 0).trimmed();
            // Searching onward from the previous statement gives a repeated first line its own
            // position, not that of its earlier twin.
            const int at = batch.text.indexOf(firstLine, from);
            if (at >= 0)
                from = at + firstLine.size();
            const QRegularExpressionMatch m = control.match(statement);
            if (!m.hasMatch())
                continue;
            const int line = batch.firstLine + (at >= 0 ? int(batch.text.left(at).count(QLatin1Char('\n'))) : 0);
            return QStringLiteral("linia %1: \"%2\" controleaza tranzactia; un script ruleaza intreg intr-o singura "
                                  "tranzactie, fara BEGIN, COMMIT, ROLLBACK, END sau SAVEPOINT proprii")
                .arg(line)
                .arg(firstLine);
        }
    }
    return {};
}

} // namespace tarvix::updater
