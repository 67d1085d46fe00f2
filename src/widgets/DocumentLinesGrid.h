#pragma once

#include "GridColumn.h"

#include "core/Decimal.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>

class QWidget;

namespace tarvix::db {
class Database;
class ResultSet;
} // namespace tarvix::db

namespace tarvix::ui {

class DataGrid;
class GridDropDown;
class RecordSetModel;
class ResultSetModel;

// The grid of a document's lines (GridContinut) bound to the record set of its lines, placed
// as the window's design puts it (twips); its data errors are told in the texts of the common
// database's error messages (`common`).
struct LinesGridParts {
    DataGrid* grid = nullptr;
    RecordSetModel* model = nullptr;
};
LinesGridParts placeLinesGrid(QWidget* window, QObject* owner, const std::function<db::Database()>& common, int left,
                              int top, int width, int height);

// One shown column of a lines grid: caption, width (twips), alignment, display pattern,
// whether it starts hidden (the user may show it), and a mark of the window's own that its
// `finish` reads (a look, say).
struct LinesGridColumn {
    int column;
    const char* caption;
    int widthTwips;
    Qt::Alignment alignment;
    const char* format;
    bool hidden;
    int mark = 0;
};

// Sets the columns of a lines grid up from scratch: bold captions centred over their columns,
// every one of the first `count` columns hidden and locked, then each listed column as given,
// finished by `finish` (its colours, buttons, lists), and the footer shown. False (nothing
// done past the captions) while the grid has fewer fields than `count`.
bool setUpLinesColumns(DataGrid& grid, int count, std::span<const LinesGridColumn> columns,
                       const std::function<void(const LinesGridColumn&, GridColumn&)>& finish);

// Shows each total in the footer of its column, in the column's format.
void setFooterTotals(DataGrid& grid, std::initializer_list<std::pair<int, Decimal>> totals);

// A drop-down list of a grid column over the rows of a query, read again when needed (the
// units of the line's article before its unit is edited, say): the code first, the columns
// named by captions (an empty caption keeps the field's name).
class ResultSetDropDown : public QObject {
public:
    ResultSetDropDown(QObject* owner, const QStringList& captions, const QList<int>& widthsTwips, int listWidthTwips,
                      const QSet<int>& hidden = {});

    std::shared_ptr<GridDropDown> list() const { return m_list; }
    void setRows(const db::ResultSet& rows);
    // A field of a row of the list.
    QVariant field(int row, int column) const;
    // The row whose code is the text, ignoring case; -1 for none.
    int findCode(const QString& code) const;

private:
    ResultSetModel* m_rows;
    std::shared_ptr<GridDropDown> m_list;
};

} // namespace tarvix::ui
