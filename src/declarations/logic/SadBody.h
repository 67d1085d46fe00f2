#pragma once

#include "core/CodePage.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>

namespace tarvix::declarations {

// A character of a field that the file could not hold as it stands: one the code page lacks
// (written "?") or a NUL, CR or LF inside a text (written as a blank, since it would shift every
// later field). The field ("G102", "A9-A11", "D2"), the article (0 for the general segment and
// the attached documents) and the character.
struct SadIssue {
    QString field;
    int article = 0;
    char32_t character = 0;
    bool control = false;
    bool operator==(const SadIssue&) const = default;
};

// One attached document of the declaration window's list.
struct AttachedDocument {
    QString Doc_Cod;
    QString Doc_Descriere;
    QString Doc_Numar;
    QDate Doc_Data; // may be missing: the field is then empty
};

// The body of a declaration file as it is built: fields in the code page, each followed by its
// NUL; every character written otherwise than it stands is listed.
class SadBody {
public:
    explicit SadBody(const CodePage& codePage) : m_codePage(codePage) {}

    // The article whose fields follow (0 for the general segment and the documents).
    void setArticle(int article) { m_article = article; }
    // One field: its text in the code page, then NUL. An empty or missing text is a lone NUL.
    void field(QAnyStringView name, QStringView text);
    void emptyFields(int count);
    // The text in the code page, NUL, CR and LF made blanks, with the issues it raises listed
    // under `name`. The generators wrap the description after this, counting bytes.
    QByteArray encode(QAnyStringView name, QStringView text);
    // Bytes already in the code page (or ASCII, which every code page holds as it stands), then NUL.
    void encodedField(QByteArrayView bytes);

    // The count block (twelve 32-bit little-endian counts) put in front of the body.
    void prependCountBlock(const QList<quint32>& counts);
    // D0 to D7 of every document; nothing without documents.
    void appendDocuments(const QList<AttachedDocument>& documents);

    const QByteArray& bytes() const { return m_bytes; }
    const QList<SadIssue>& issues() const { return m_issues; }

private:
    CodePage m_codePage;
    QByteArray m_bytes;
    QList<SadIssue> m_issues;
    int m_article = 0;
};

// The whole file: "1", NUL, the body's length in bytes as digits, NUL, the body, CR LF.
QByteArray sadFileBytes(const QByteArray& body);

// The counts of the count block for n articles, or none outside the generator's range: import
// 1, 1, 0, 1, 0, 1, 0, 0, n, n, n, 0 for 1 to 1023 articles; export 1, 0, 1, 0, 1, 1, 0, 0, n,
// n, 0, n for 1 to 511.
QList<quint32> importCountSlots(int articles);
QList<quint32> exportCountSlots(int articles);

} // namespace tarvix::declarations
