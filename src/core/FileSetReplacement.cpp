/*
 * Replaces a group of files together by writing their new contents beside them and renaming these
 * into place. The add calls only queue entries in m_files, prepare writes the temporaries and the
 * journal, and commit does the renames; commit does nothing unless prepare came before it. The
 * journal on disk is the state shared with recoverFileSetReplacement, which a later process runs
 * without the object that wrote it. m_prepared and m_committed tell the destructor whether there
 * is something to undo.
 */
#include "core/FileSetReplacement.h"

#include "core/FileHelpers.h"
#include "core/KillPoint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cstdio>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tarvix {

namespace {

// These words are stored on disk. Recovery compares only with kReady, so any other state, an empty
// one included, leads to undoing.
const QByteArray kPreparing("pregatire");
const QByteArray kReady("gata");

constexpr QFileDevice::Permissions kRunnable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                               | QFileDevice::ExeOther;

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// A new hidden name beside `target`: ".<name>.nou-" and six random characters.
QString temporaryBeside(const QString& target)
{
    // The literal holds 26 letters and 10 digits, so bounded(36) picks indexes 0 to 35 and never
    // the terminating zero.
    const QFileInfo info(target);
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char("abcdefghijklmnopqrstuvwxyz0123456789"[QRandomGenerator::global()->bounded(36)]);
    return info.absoluteDir().filePath(QStringLiteral(".%1.nou-%2").arg(info.fileName(), suffix));
}

bool renameOver(const QString& from, const QString& to)
{
    // Within one folder a rename replaces the old file in one step, also while it is open or runs.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool syncAndClose(QFile& f)
{
    // flush hands Qt's buffer to the system and fsync forces it to the disk. Both come before the
    // rename, so that a power cut cannot leave a target name on content that was never stored.
    if (!f.flush())
        return false;
#ifdef Q_OS_UNIX
    if (::fsync(f.handle()) != 0)
        return false;
#endif
    f.close();
    // close returns nothing, so a failure while closing shows only in error().
    return f.error() == QFileDevice::NoError;
}

struct Journal {
    QByteArray state;
    QList<QPair<QString, QString>> files; // temporary, target
};

Journal readJournal(const QString& path)
{
    Journal journal;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return journal;
    // "stare gata" gives the state "gata" after its 6-character prefix; file lines have a
    // 7-character prefix, then temporary, tab and target. A line that does not split into exactly
    // two parts is skipped.
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("stare "))
            journal.state = line.mid(6).trimmed();
        else if (line.startsWith("fisier ")) {
            const QList<QByteArray> parts = line.mid(7).split('\t');
            if (parts.size() == 2)
                journal.files.append({QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1])});
        }
    }
    return journal;
}

} // namespace

FileSetReplacement::FileSetReplacement(QString journalPath) : m_journal(std::move(journalPath)) {}

FileSetReplacement::~FileSetReplacement()
{
    // Covers an exception or early return between prepare and commit. After a partly done commit
    // m_committed is set, so the journal and the remaining temporaries survive for the recovery.
    if (m_prepared && !m_committed)
        abandon();
}

void FileSetReplacement::addCopy(const QString& target, const QString& sourceFile, bool executable)
{
    // The absolute path goes into the journal, so recovery finds the same file from another
    // working directory. The temporary's name stays empty until prepare.
    m_files.append({QFileInfo(target).absoluteFilePath(), {}, sourceFile, {}, executable});
}

void FileSetReplacement::addBytes(const QString& target, const QByteArray& bytes)
{
    m_files.append({QFileInfo(target).absoluteFilePath(), {}, {}, bytes, false});
}

void FileSetReplacement::writeJournal(const QByteArray& state) const
{
    QByteArray text = "stare " + state + '\n';
    for (const File& f : m_files)
        text += "fisier " + f.temporary.toUtf8() + '\t' + f.target.toUtf8() + '\n';
    QDir().mkpath(QFileInfo(m_journal).absolutePath());
    // QSaveFile replaces the journal only at its own commit, so the change from one state to the
    // next is seen whole or not at all.
    QSaveFile journal(m_journal);
    if (!journal.open(QIODevice::WriteOnly) || journal.write(text) != text.size() || !journal.commit())
        throw FileError(QStringLiteral("Jurnalul actualizarii %1 nu poate fi scris: %2").arg(native(m_journal), journal.errorString()));
}

void FileSetReplacement::removeTemporaries()
{
    for (const File& f : m_files)
        if (!f.temporary.isEmpty())
            QFile::remove(f.temporary);
}

void FileSetReplacement::abandon()
{
    // The journal goes last: if the process stops in between, it still names the temporaries left
    // to remove.
    removeTemporaries();
    QFile::remove(m_journal);
    m_prepared = false;
}

void FileSetReplacement::prepare()
{
    // Every name is chosen before any file is written, because the first journal must already list
    // them all.
    for (File& f : m_files)
        f.temporary = temporaryBeside(f.target);
    m_prepared = true; // from here on, the temporaries are ours to remove
    writeJournal(kPreparing);
    for (File& f : m_files) {
        // Always throws, so the code after each check can rely on the step having succeeded.
        const auto refuse = [&](const QString& why) {
            abandon();
            throw FileError(QStringLiteral("Fisierul %1 nu poate fi inlocuit: %2").arg(native(f.target), why));
        };
        if (!QFileInfo(QFileInfo(f.target).absolutePath()).isDir())
            refuse(QStringLiteral("folderul %1 nu exista.").arg(native(QFileInfo(f.target).absolutePath())));
        QFile out(f.temporary);
        // NewOnly makes the open fail when the random name is already taken.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            refuse(out.errorString());
        if (f.sourceFile.isEmpty()) {
            if (out.write(f.bytes) != f.bytes.size())
                refuse(out.errorString());
        } else {
            QFile in(f.sourceFile);
            if (!in.open(QIODevice::ReadOnly))
                refuse(QStringLiteral("%1 nu poate fi citit.").arg(native(f.sourceFile)));
            while (!in.atEnd()) {
                // Copies in pieces of 65536 bytes, so memory use does not grow with the file:
                // 150000 bytes take reads of 65536, 65536 and 18928.
                const QByteArray chunk = in.read(1 << 16);
                if (out.write(chunk) != chunk.size())
                    refuse(out.errorString());
                // SIGKILL discards the process's buffers; flushing first lets a stop at this point
                // leave a file that is really partly written.
                out.flush();
                KillPoint::reach("replacement-partly-written");
            }
        }
        if (!syncAndClose(out))
            refuse(out.errorString());
        // Set on the temporary, before the rename, so the target does not appear under its name
        // without its run permission.
        if (f.executable)
            QFile::setPermissions(f.temporary, kRunnable);
    }
    KillPoint::reach("replacement-written");
    try {
        writeJournal(kReady);
    } catch (const FileError&) {
        abandon();
        throw;
    }
}

void FileSetReplacement::commit()
{
    if (!m_prepared)
        return;
    bool first = true;
    for (const File& f : m_files) {
        if (!renameOver(f.temporary, f.target)) {
            // While nothing has been renamed, every target still has its old content and undoing
            // is possible. After the first rename the old content is gone, so the only way is
            // forward.
            if (first) {
                abandon();
                throw FileError(QStringLiteral("Fisierul %1 nu poate fi inlocuit.").arg(native(f.target)));
            }
            // The journal stays: the next start finishes the rest.
            m_committed = true;
            throw FileError(QStringLiteral("Fisierul %1 nu poate fi inlocuit; actualizarea va fi terminata la urmatoarea pornire.")
                                .arg(native(f.target)));
        }
        first = false;
        KillPoint::reach("replacement-partly-renamed");
    }
    KillPoint::reach("replacement-renamed");
    m_committed = true;
    // A stop just before this leaves a "gata" journal without temporaries; recovery then has
    // nothing to rename and only removes it.
    QFile::remove(m_journal);
}

FileSetRecovery recoverFileSetReplacement(const QString& journalPath)
{
    if (!QFileInfo::exists(journalPath))
        return FileSetRecovery::None;
    const Journal journal = readJournal(journalPath);
    if (journal.state != kReady) {
        for (const auto& [temporary, target] : journal.files)
            QFile::remove(temporary);
        QFile::remove(journalPath);
        return FileSetRecovery::Undone;
    }
    for (const auto& [temporary, target] : journal.files) {
        // A missing temporary means its rename was already done, so recovery can itself be stopped
        // and repeated. With three files and a stop after the first rename, it skips one and
        // renames two. A throw keeps the journal for another try.
        if (QFileInfo::exists(temporary) && !renameOver(temporary, target))
            throw FileError(QStringLiteral("Actualizarea oprita nu poate fi terminata: fisierul %1 nu poate fi inlocuit.")
                                .arg(native(target)));
    }
    QFile::remove(journalPath);
    return FileSetRecovery::Finished;
}

} // namespace tarvix
