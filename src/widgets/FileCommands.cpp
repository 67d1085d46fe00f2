#include "FileCommands.h"

#include "MessageBox.h"
#include "WaitCursor.h"
#include "core/FileHelpers.h"
#include "database/DbError.h"
#include "database/LocalFileCompaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tarvix::ui {

namespace {

// Writes the copy beside the destination and renames it into place only when complete, so a
// failed copy never leaves a truncated file nor loses the destination it would replace.
// Gives the file error of the step that failed, NoError when the copy is in place.
QFileDevice::FileError copyOver(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return in.error();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return out.error();
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            const QFileDevice::FileError failed = out.error();
            out.cancelWriting();
            return failed;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return in.error();
    }
    return out.commit() ? QFileDevice::NoError : out.error();
}

} // namespace

bool CompactJetDatabase(const QString& fileName, const QString& folder, QWidget* owner)
{
    QString failure;
    {
        const WaitCursor wait;
        try {
            db::compactLocalFile(fileName, folder);
        } catch (const db::DbError& e) {
            failure = (e.nativeCode().isEmpty() ? QStringLiteral("0") : e.nativeCode()) + QStringLiteral(": ") + e.message();
        }
    }
    if (failure.isEmpty())
        return true;
    MessageBox::show(failure, QStringLiteral("CompactDatabase Error"), MessageBox::Icon::Error, MessageBox::Buttons::Ok,
                     owner);
    return false;
}

bool ShellCopyFile(const QString& source, const QString& destination, QWidget* owner)
{
    if (!FileExists(source)) {
        MessageBox::show(QStringLiteral("Nu exista fisierul : ") + source, MessageBox::titleError(),
                         MessageBox::Icon::Error, MessageBox::Buttons::Ok, owner);
        return false;
    }
    QString from = StripQuotes(source);
    if (from.endsWith(QLatin1Char('\\')) || from.endsWith(QLatin1Char('/')))
        from.chop(1);
    QString target = destination;
    if (QFileInfo(target).isDir())
        target = QDir(target).filePath(QFileInfo(from).fileName());
    // The file error of the failed step stands for the operating system's error code; the copy
    // cannot be aborted by the user here, so there is no "copy abandoned" case.
    const QFileDevice::FileError failed = QDir().mkpath(QFileInfo(target).absolutePath())
                                              ? copyOver(from, target)
                                              : QFileDevice::OpenError;
    if (failed != QFileDevice::NoError)
        MessageBox::show(QStringLiteral("EROARE API :  ") + QString::number(int(failed)), MessageBox::titleError(),
                         MessageBox::Icon::Error, MessageBox::Buttons::Ok, owner);
    return failed == QFileDevice::NoError;
}

} // namespace tarvix::ui
