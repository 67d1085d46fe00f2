#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tarvix::discharge {

// The files of the temporary admission windows under the installation's System/ADTMP: the
// remembered boxes (Cerere_ATMP/default.txt), the saved requests (Cerere_ATMP/<name>.txt), the
// customs office's heading (Logo/Logovama.txt) and its logo (Logo/logovama.bmp). Text in the
// Windows code page (1250), lines ending CR LF. Texts in memory end their lines with CR LF too.

// One line "name=value": the name is the text before the first "=", the value all after it.
struct BoxLine {
    QString name;
    QString value;
    bool operator==(const BoxLine&) const = default;
};

class AdmissionFiles {
public:
    explicit AdmissionFiles(QString installationFolder);

    QString requestFolder() const;   // System/ADTMP/Cerere_ATMP
    QString defaultsFile() const;    // …/default.txt
    QString headerFile() const;      // System/ADTMP/Logo/Logovama.txt
    QString logoFile() const;        // System/ADTMP/Logo/logovama.bmp
    // The saved request of that name; nullopt when the name cannot be a plain file name.
    std::optional<QString> savedRequestFile(const QString& name) const;

    // The defaults: each box's name and text as it is (the boxes that remember are one-line).
    QList<BoxLine> readDefaults() const;
    void writeDefaults(const QList<BoxLine>& boxes) const;

    // A saved request: every line end inside a text is written as "|" and read back as CR LF,
    // so a text of several lines comes back as it was saved.
    static QList<BoxLine> readRequest(const QString& path);
    static void writeRequest(const QString& path, const QList<BoxLine>& boxes);

    // The heading: read line by line, each line followed by CR LF; written as the text with one
    // CR LF at its end (the text's own closing line end is not doubled), so saving what was read
    // gives the same file back.
    std::optional<QString> readHeader() const;
    void writeHeader(const QString& text) const;

    // What keeps a name from naming a saved request, empty when it can: the project's plain
    // file name rule (no folder, no "..", no leading dot, no character a file name cannot hold).
    static QString nameRefusal(const QString& name);

private:
    QString m_root;
};

// A box's text with its line ends as CR LF (a box may give LF alone).
QString withCrLf(const QString& text);

} // namespace tarvix::discharge
