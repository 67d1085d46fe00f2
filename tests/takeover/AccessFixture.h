#pragma once

// A minimal Access (Jet 4) database file written byte by byte: the catalogue table MSysObjects
// naming one user table, and that table with its rows on one data page. Enough for the .mdb
// reader and for mdb-export; no indexes, no properties, no long values.

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <cstring>

namespace tarvix::test {

// A column of the fixture's table: its name and Jet type (1 yes/no, 3 short whole number,
// 4 long whole number, 7 double, 8 date, 10 text).
struct AccessColumn {
    QString name;
    int type = 10;
};

namespace jet4 {

constexpr int pageSize = 4096;
constexpr int rowCountOffset = 0x0c;

inline void put16(QByteArray& b, int at, int v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char((v >> 8) & 0xff);
}

inline void put32(QByteArray& b, int at, qint64 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}

inline QByteArray ucs2(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

inline int fixedSize(int type)
{
    switch (type) {
    case 1:
        return 0;
    case 3:
        return 2;
    case 4:
        return 4;
    default:
        return 8; // 7 double, 8 date
    }
}

// The RC4 stream of the key the format masks its header with.
inline QByteArray headerMask(int length)
{
    unsigned char s[256];
    const unsigned char key[4] = {0xc7, 0xda, 0x39, 0x6b};
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) & 0xff;
        std::swap(s[i], s[j]);
    }
    QByteArray out;
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        out.append(char(s[(s[i] + s[j]) & 0xff]));
    }
    return out;
}

// Rows placed from the page's end downwards, their starts in the offset table.
inline void putRows(QByteArray& page, int at, const QVector<QByteArray>& rows)
{
    int end = pageSize;
    put16(page, at + rowCountOffset, int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const int start = end - int(rows.at(r).size());
        std::memcpy(page.data() + at + start, rows.at(r).constData(), size_t(rows.at(r).size()));
        put16(page, at + rowCountOffset + 2 + 2 * r, start);
        end = start;
    }
}

// A table definition page: its columns, its usage and free maps on page 1 (rows mapRow and
// mapRow + 1), the number of its rows.
inline void putTableDefinition(QByteArray& file, int page, const QVector<AccessColumn>& columns, int mapRow, int rowCount)
{
    const int at = page * pageSize;
    file[at] = 0x02;
    file[at + 1] = 0x01;
    put32(file, at + 16, rowCount);
    int variable = 0;
    for (const AccessColumn& c : columns)
        variable += c.type == 10 ? 1 : 0;
    put16(file, at + 43, variable);
    put16(file, at + 45, int(columns.size()));
    put32(file, at + 47, 0);
    put32(file, at + 51, 0);
    put32(file, at + 55, (1 << 8) | mapRow);
    put32(file, at + 59, (1 << 8) | (mapRow + 1));
    int pos = at + 63;
    int fixedOffset = 0;
    int variableNumber = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const AccessColumn& c = columns.at(i);
        file[pos] = char(c.type);
        file[pos + 5] = char(i);
        const bool fixed = c.type != 10;
        put16(file, pos + 7, fixed ? 0 : variableNumber);
        put16(file, pos + 9, i);
        file[pos + 15] = char(fixed ? 0x03 : 0x02);
        put16(file, pos + 21, fixed ? fixedOffset : 0);
        put16(file, pos + 23, fixed ? fixedSize(c.type) : 510);
        if (fixed)
            fixedOffset += fixedSize(c.type);
        else
            ++variableNumber;
        pos += 25;
    }
    for (const AccessColumn& c : columns) {
        const QByteArray name = ucs2(c.name);
        put16(file, pos, int(name.size()));
        std::memcpy(file.data() + pos + 2, name.constData(), size_t(name.size()));
        pos += 2 + int(name.size());
    }
}

// One row: the column count, the fixed values, the variable ones, their offsets and the mask
// of the values that are not Null (a yes/no value is its bit).
inline QByteArray row(const QVector<AccessColumn>& columns, const QVector<QVariant>& values)
{
    QByteArray r(2, '\0');
    put16(r, 0, int(columns.size()));
    QByteArray mask((columns.size() + 7) / 8, '\0');
    const auto present = [&](int i) { mask[i / 8] = char(mask.at(i / 8) | (1 << (i % 8))); };
    for (int i = 0; i < columns.size(); ++i) {
        const int type = columns.at(i).type;
        if (type == 10)
            continue;
        const QVariant v = values.value(i);
        QByteArray bytes(fixedSize(type), '\0');
        const bool isNull = !v.isValid() || v.isNull();
        if (type == 1) {
            if (!isNull && v.toBool())
                present(i);
            continue;
        }
        if (!isNull) {
            present(i);
            if (type == 3)
                put16(bytes, 0, v.toInt());
            else if (type == 4)
                put32(bytes, 0, v.toLongLong());
            else {
                const double d = type == 8 ? double(QDate(1899, 12, 30).daysTo(v.toDate())) : v.toDouble();
                std::memcpy(bytes.data(), &d, 8);
            }
        }
        r += bytes;
    }
    QVector<int> offsets;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).type != 10)
            continue;
        offsets << int(r.size());
        const QVariant v = values.value(i);
        if (v.isValid() && !v.isNull()) {
            present(i);
            r += ucs2(v.toString());
        }
    }
    if (!offsets.isEmpty()) {
        QByteArray tail(2, '\0');
        put16(tail, 0, int(r.size()));
        for (int o = int(offsets.size()) - 1; o >= 0; --o) {
            QByteArray two(2, '\0');
            put16(two, 0, offsets.at(o));
            tail += two;
        }
        QByteArray count(2, '\0');
        put16(count, 0, int(offsets.size()));
        r += tail + count;
    }
    return r + mask;
}

// A usage map of type 0 that marks one page.
inline QByteArray usageMap(int page)
{
    QByteArray map(9, '\0');
    put32(map, 1, 0);
    if (page > 0)
        map[5 + page / 8] = char(1 << (page % 8));
    return map;
}

} // namespace jet4

// Writes the database file: page 0 the header, 1 the usage maps, 2 and 3 the catalogue's
// definition and rows, 4 and 5 the table's definition and rows. `savedQueries` are named in the
// catalogue as saved queries (without a text).
inline void writeAccessFile(const QString& path, const QString& table, const QVector<AccessColumn>& columns,
                            const QVector<QVector<QVariant>>& rows, const QStringList& savedQueries = {})
{
    using namespace jet4;
    QByteArray file(6 * pageSize, '\0');
    std::memcpy(file.data() + 4, "Standard Jet DB", 15);
    file[0x14] = 1; // Jet 4
    // From 0x18 the header is stored masked; masked zeros read back as no password and no key.
    const QByteArray mask = headerMask(128);
    std::memcpy(file.data() + 0x18, mask.constData(), size_t(mask.size()));

    QByteArray maps(pageSize, '\0');
    maps[0] = 0x01;
    maps[1] = 0x01;
    putRows(maps, 0, {usageMap(3), usageMap(0), usageMap(5), usageMap(0)});
    std::memcpy(file.data() + pageSize, maps.constData(), pageSize);

    const QVector<AccessColumn> catalogue{{QStringLiteral("Id"), 4}, {QStringLiteral("Name"), 10}, {QStringLiteral("Type"), 3},
                                          {QStringLiteral("Flags"), 4}, {QStringLiteral("LvProp"), 10}};
    putTableDefinition(file, 2, catalogue, 0, 1 + int(savedQueries.size()));
    putTableDefinition(file, 4, columns, 2, int(rows.size()));

    const auto dataPage = [&](int page, int owner, const QVector<QByteArray>& pageRows) {
        QByteArray p(pageSize, '\0');
        p[0] = 0x01;
        p[1] = 0x01;
        put32(p, 4, owner);
        putRows(p, 0, pageRows);
        std::memcpy(file.data() + page * pageSize, p.constData(), pageSize);
    };
    QVector<QByteArray> catalogueRows{row(catalogue, {4, table, 1, 0, QVariant()})};
    for (const QString& query : savedQueries)
        catalogueRows << row(catalogue, {0, query, 5, 0, QVariant()});
    dataPage(3, 2, catalogueRows);
    QVector<QByteArray> tableRows;
    for (const auto& r : rows)
        tableRows << row(columns, r);
    dataPage(5, 4, tableRows);

    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    out.write(file);
}

} // namespace tarvix::test
