#pragma once

#include <QByteArray>
#include <QList>
#include <QtEndian>

namespace tarvix::test::sad {

// A declaration file taken apart by the format's own layout: the count block (when present),
// the general segment, the article segments (A46 only in the first) and the documents.
struct SadFileParts {
    QList<quint32> counts;
    QList<QByteArray> general;
    QList<QList<QByteArray>> articles; // each indexed by its field number - 1 (A46 absent: empty)
    QList<QByteArray> documents;
    qsizetype declaredLength = -1;
    qsizetype bodyLength = -1;

    // Article `a` (1 based), field A<number>, as the first article's numbering has it.
    QByteArray article(int a, int number) const { return articles.at(a - 1).value(number - 1); }
    QByteArray field(int number) const { return general.value(number - 1); }
};

// The file must hold a count block (1 to 511 export or 1023 import articles): it gives n.
inline SadFileParts readSadFile(const QByteArray& file, int generalCount, int articleCount)
{
    SadFileParts parts;
    const qsizetype lengthEnd = file.indexOf('\0', 2);
    parts.declaredLength = file.mid(2, lengthEnd - 2).toLongLong();
    QByteArray body = file.mid(lengthEnd + 1);
    body.chop(2);
    parts.bodyLength = body.size();
    for (int i = 0; i < 12; ++i)
        parts.counts << qFromLittleEndian<quint32>(body.constData() + 4 * i);
    QList<QByteArray> fields = body.mid(48).split('\0');
    fields.removeLast(); // after the last terminator
    int at = 0;
    for (int i = 0; i < generalCount; ++i)
        parts.general << fields.value(at++);
    for (quint32 a = 0; a < parts.counts.at(8); ++a) {
        QList<QByteArray> article;
        for (int f = 1; f <= articleCount; ++f)
            article << (f == 46 && a > 0 ? QByteArray() : fields.value(at++));
        parts.articles << article;
    }
    parts.documents = fields.mid(at);
    return parts;
}

} // namespace tarvix::test::sad
