/*
 * Saves and reapplies a grid's column order, widths and visibility as a section of a text file.
 * Both directions read the whole file through readLines(), where a file that cannot be opened
 * counts as having no lines. store() rewrites the file with the grid's section at the end;
 * restore() collects the usable lines first, then sets up the columns and finally moves them.
 */
#include "GridLayoutFile.h"

#include "DataGrid.h"

#include "core/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace tarvix::ui {

namespace {

// One parsed line: `column` is the logical index, `position` the visual one.
struct LayoutLine {
    int column = -1;
    int position = -1;
    int widthTwips = -1;
    bool hidden = false;
};

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The pair \r\n is tried first, so that it counts as one line end and not two.
    return QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

bool isSectionStart(const QString& line)
{
    return line.startsWith(u'[') && line.endsWith(u']');
}

} // namespace

QString GridLayoutFile::path(const QString& windowName, const QString& gridName)
{
    return AppPaths::systemPath(QStringLiteral("Layout/%1_%2.grx").arg(windowName, gridName));
}

bool GridLayoutFile::store(const QString& windowName, const DataGrid& grid)
{
    const QString file = path(windowName, grid.objectName());
    const QString section = u'[' + layoutName(grid.objectName()) + u']';

    // Other layouts in the file stay as they are.
    QStringList kept;
    // Turns on at the grid's own heading and off at the next other one, so only the old section
    // drops out. Blank lines go too.
    bool skipping = false;
    for (const QString& line : readLines(file)) {
        if (isSectionStart(line))
            skipping = line == section;
        if (!skipping && !line.isEmpty())
            kept << line;
    }
    kept << section;
    const QHeaderView* header = grid.columnHeader();
    // A visible column 2 shown first with 1440 twips gives "2;0;1440;0".
    for (int column = 0; column < grid.fieldCount(); ++column) {
        kept << QStringLiteral("%1;%2;%3;%4")
                    .arg(column)
                    .arg(header->visualIndex(column))
                    .arg(grid.columnWidthTwips(column))
                    .arg(grid.isFieldHidden(column) ? 1 : 0);
    }

    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    // QSaveFile replaces the old file only in commit(), so a failed write leaves the earlier
    // layout in place.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write((kept.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return out.commit();
}

bool GridLayoutFile::restore(const QString& windowName, DataGrid& grid)
{
    const QString section = u'[' + layoutName(grid.objectName()) + u']';
    QList<LayoutLine> lines;
    bool inSection = false;
    bool found = false;
    for (const QString& line : readLines(path(windowName, grid.objectName()))) {
        if (isSectionStart(line)) {
            inSection = line == section;
            // Set by the heading alone: a section without usable lines still counts as found, and
            // restore() returns true.
            found = found || inSection;
            continue;
        }
        if (!inSection)
            continue;
        const QStringList parts = line.split(u';');
        if (parts.size() != 4)
            continue;
        LayoutLine l;
        bool ok[4] = {};
        l.column = parts.at(0).toInt(&ok[0]);
        l.position = parts.at(1).toInt(&ok[1]);
        l.widthTwips = parts.at(2).toInt(&ok[2]);
        l.hidden = parts.at(3).toInt(&ok[3]) != 0;
        if (ok[0] && ok[1] && ok[2] && ok[3] && l.column >= 0 && l.column < grid.fieldCount())
            lines << l;
    }
    if (!found)
        return false;

    for (const LayoutLine& l : std::as_const(lines)) {
        GridColumn setup = grid.column(l.column);
        setup.hidden = l.hidden;
        // A stored width of 0 is taken only where the column is already set to 0; otherwise the
        // set width stays, as it does for a negative one.
        if (l.widthTwips > 0 || (l.widthTwips == 0 && setup.widthTwips == 0))
            setup.widthTwips = l.widthTwips;
        grid.setColumn(l.column, setup);
    }
    // Going by ascending position, each move leaves the columns already placed where they are.
    // Columns 0, 1, 2 stored at positions 2, 0, 1 go from 0,1,2 to 1,0,2 and then to 1,2,0.
    std::sort(lines.begin(), lines.end(), [](const LayoutLine& a, const LayoutLine& b) { return a.position < b.position; });
    QHeaderView* header = grid.columnHeader();
    for (const LayoutLine& l : std::as_const(lines)) {
        if (l.position >= 0 && l.position < header->count())
            header->moveSection(header->visualIndex(l.column), l.position);
    }
    return true;
}

} // namespace tarvix::ui
