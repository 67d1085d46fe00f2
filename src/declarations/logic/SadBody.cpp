/*
 * Builds a declaration file in memory as a run of NUL-terminated fields. Text enters through
 * field(), which copies plain ASCII directly and sends the rest through encode(), where characters
 * that cannot be kept are replaced and recorded under the current article. Callers set the article
 * before its fields, add the documents, and put the count block in front before sadFileBytes()
 * wraps the body, because the length written there must cover the block too.
 */
#include "SadBody.h"

#include "SadNotation.h"

#include <QtEndian>

#include <algorithm>

namespace tarvix::declarations {

QByteArray SadBody::encode(QAnyStringView name, QStringView text)
{
    QString clean = text.toString();
    for (qsizetype i = 0, position = 0; i < clean.size(); ++i, ++position) {
        const QChar c = clean.at(i);
        if (c == QChar(0) || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // Recorded before the replacement, while the original character is still known. One
            // blank replaces one character, so the text keeps its length.
            m_issues.append({name.toString(), m_article, c.unicode(), true});
            clean[i] = QLatin1Char(' ');
        } else if (c.isHighSurrogate() && i + 1 < clean.size() && clean.at(i + 1).isLowSurrogate()) {
            // A surrogate pair is one character, so its low half is stepped over.
            ++i;
        }
    }
    CodePage::Encoded encoded = m_codePage.encode(clean);
    // These follow the control characters in the list, so one field's issues are grouped by kind,
    // not by place in the text.
    for (const UnencodableCharacter& missing : encoded.missing)
        m_issues.append({name.toString(), m_article, missing.character, false});
    return encoded.bytes;
}

void SadBody::field(QAnyStringView name, QStringView text)
{
    // Most fields are ASCII without NUL, CR or LF: every code page holds those as they stand, so
    // they go in byte for byte, without a text of their own.
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x80 && u != 0 && u != u'\r' && u != u'\n';
    });
    if (!plain) {
        encodedField(encode(name, text));
        return;
    }
    const qsizetype at = m_bytes.size();
    // Doubling the capacity keeps many small fields from reallocating each time. With capacity
    // 100, 95 bytes used and a text of 10, 106 bytes are needed and 200 are reserved.
    if (m_bytes.capacity() < at + text.size() + 1)
        m_bytes.reserve(std::max(2 * m_bytes.capacity(), at + text.size() + 1));
    m_bytes.resize(at + text.size() + 1);
    char* out = m_bytes.data() + at;
    for (const QChar c : text)
        *out++ = char(c.unicode());
    *out = '\0';
}

void SadBody::encodedField(QByteArrayView bytes)
{
    m_bytes.append(bytes);
    m_bytes.append('\0');
}

void SadBody::emptyFields(int count)
{
    // An empty field is only its terminator, so count empty fields are count NUL bytes.
    m_bytes.append(count, '\0');
}

void SadBody::prependCountBlock(const QList<quint32>& counts)
{
    if (counts.isEmpty())
        return;
    QByteArray block(counts.size() * 4, '\0');
    // The byte order is fixed whatever the machine: 300 is written as 2C 01 00 00. Twelve counts
    // take 48 bytes.
    for (int i = 0; i < counts.size(); ++i)
        qToLittleEndian<quint32>(counts.at(i), block.data() + 4 * i);
    m_bytes.prepend(block);
}

void SadBody::appendDocuments(const QList<AttachedDocument>& documents)
{
    if (documents.isEmpty())
        return;
    // Issues in document texts are filed under 0, and the article stays 0 afterwards.
    setArticle(0);
    field(QStringLiteral("D0"), QString::number(documents.size()));
    for (int i = 0; i < documents.size(); ++i) {
        const AttachedDocument& d = documents.at(i);
        field(QStringLiteral("D1"), d.Doc_Cod);
        field(QStringLiteral("D2"), d.Doc_Descriere);
        field(QStringLiteral("D3"), d.Doc_Numar);
        field(QStringLiteral("D4"), sadDocumentDate(d.Doc_Data));
        // D5 is the position counted from zero, while D0 is the total: two documents give D0 "2"
        // and D5 "0", then "1".
        field(QStringLiteral("D5"), QString::number(i));
        field(QStringLiteral("D6"), QStringLiteral("1"));
        field(QStringLiteral("D7"), QStringLiteral("0"));
    }
}

QByteArray sadFileBytes(const QByteArray& body)
{
    QByteArray file;
    file.reserve(body.size() + 16);
    file.append('1');
    file.append('\0');
    // Counts the body alone, without this prefix or the closing CR LF. A body of 48 bytes gives
    // "48" and a file of 55 bytes.
    file.append(QByteArray::number(body.size()));
    file.append('\0');
    file.append(body);
    file.append("\r\n");
    return file;
}

QList<quint32> importCountSlots(int articles)
{
    // An empty list makes prependCountBlock() add nothing, so a count out of range yields a body
    // without the block.
    if (articles < 1 || articles > 1023)
        return {};
    const quint32 n = quint32(articles);
    return {1, 1, 0, 1, 0, 1, 0, 0, n, n, n, 0};
}

QList<quint32> exportCountSlots(int articles)
{
    if (articles < 1 || articles > 511)
        return {};
    const quint32 n = quint32(articles);
    return {1, 0, 1, 0, 1, 1, 0, 0, n, n, 0, n};
}

} // namespace tarvix::declarations
