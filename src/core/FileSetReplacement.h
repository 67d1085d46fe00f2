#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tarvix {

// Several files replaced as one: after a process stopped at any moment (killed, a power cut),
// every target holds its old content or every target its new content, whole.
//
// Each new content is first written whole to a temporary file beside its target (same folder,
// so the rename that puts it in place is one step of the file system). A journal lists the
// temporaries and their targets: written once before the first temporary ("pregatire"), so that
// a stop while they are written is undone, and once more when they are all written ("gata"),
// the point from which the replacement is finished. Then every temporary is renamed over its
// target and the journal removed. recoverFileSetReplacement, called at the start of every
// program that reads the targets, undoes or finishes a replacement that was stopped.
class FileSetReplacement {
public:
    explicit FileSetReplacement(QString journalPath);
    ~FileSetReplacement(); // a replacement not committed removes its temporaries

    FileSetReplacement(const FileSetReplacement&) = delete;
    FileSetReplacement& operator=(const FileSetReplacement&) = delete;

    // A target and its new content: a copy of `sourceFile`, or the bytes given. `executable`
    // makes the new file runnable by everyone.
    void addCopy(const QString& target, const QString& sourceFile, bool executable = false);
    void addBytes(const QString& target, const QByteArray& bytes);
    bool isEmpty() const { return m_files.isEmpty(); }

    // Writes every temporary. Throws FileError naming the file that could not be written (its
    // folder missing or closed, the disk full); then nothing is replaced and no temporary stays.
    void prepare();
    // Puts every prepared file in place. Throws FileError when a rename fails before the first
    // one happened; after that, a failing rename is left to the recovery.
    void commit();

private:
    struct File {
        QString target;
        QString temporary;
        QString sourceFile; // empty: `bytes`
        QByteArray bytes;
        bool executable = false;
    };
    void writeJournal(const QByteArray& state) const;
    void removeTemporaries();
    // Removes what a replacement not committed wrote: its temporaries and its journal.
    void abandon();

    QString m_journal;
    QList<File> m_files;
    bool m_prepared = false;
    bool m_committed = false;
};

// What the start of a program found of a stopped replacement.
enum class FileSetRecovery { None, Undone, Finished };

// Undoes a replacement stopped before all its temporaries were written (they are removed) or
// finishes one stopped after (the temporaries left are renamed over their targets), then
// removes the journal. A journal that cannot be read is treated as one stopped while written:
// the temporaries it names are removed.
FileSetRecovery recoverFileSetReplacement(const QString& journalPath);

} // namespace tarvix
