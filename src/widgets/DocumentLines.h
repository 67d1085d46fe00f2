#pragma once

#include "database/ResultSet.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

class QWidget;

namespace tarvix::db {
class Database;
class RecordSet;
} // namespace tarvix::db

namespace tarvix::ui {

class DataGrid;
class RecordSetModel;
class ResultSetDropDown;
struct GridCellChange;

// A line's cells by position, as the lines grid holds them: read once, changed by the line's
// rules, written back once (DocumentLines::readLine, writeLine).
using LineCells = QVector<QVariant>;

// The lines part of a document editor (GridContinut): the grid bound to the document's lines
// and the rules every kind of document shares. A typed article, tariff code and the other
// lookup columns are checked through the kind's lookup (checkCode; its cell button opens the
// pick list on the whole list, and a chosen article is then followed up as a typed one); a new
// article starts at ratio 1 and its tariff code is checked again; the unit is chosen among
// the article's units, base unit first (none without an article), and brings its ratio; a
// stored or deleted line tells the footers (linesChanged). Entering the lines of a document
// being added stores its header first, so that they have one. A kind derives from it, sets its
// columns up (setUp) and adds its own rules through the hooks.
class DocumentLines : public QObject {
    Q_OBJECT
public:
    // The positions of the columns the shared rules use.
    struct Columns {
        int article = -1;
        int unit = -1;  // chosen among the article's units
        int ratio = -1; // base units per unit
        int tariff = -1;
        QList<int> lookups; // checked through checkCode, the article and tariff code among them
    };
    struct Context {
        std::function<bool()> viewOnly;
        std::function<bool()> adding;
        // Stores the header of a new document before its first line; false when refused.
        std::function<bool()> saveHeader;
        std::function<void(const QString&)> message;
        std::function<db::Database()> firm;
        // The code lists of the grid's data errors.
        std::function<db::Database()> common;
        // The units a unit cell offers, rows of UM and Raport: an article's (its base unit
        // first), or without an article the units kept for none.
        std::function<db::ResultSet(const std::optional<QString>& article)> units;
    };

    ~DocumentLines() override;

    DataGrid* grid() const { return m_grid; }
    db::RecordSet* lines() const;
    void bind(db::RecordSet* lines);
    // The columns, drop-downs, editing rights and footers, from scratch.
    virtual void setUp() = 0;

    // The line at a row, every cell by position.
    LineCells readLine(int row) const;
    // Writes back the cells of `after` that differ from `before` (a Null and an empty value
    // differ).
    void writeLine(int row, const LineCells& before, const LineCells& after);

signals:
    // A line was stored or deleted: the footers follow.
    void linesChanged();

protected:
    // The grid placed on the window as its design puts it (twips).
    DocumentLines(QWidget* window, Context context, Columns columns, const QRect& twips);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The kind's lookup of a typed code in a lookup column (the pick list when not found);
    // says its result on the message line. False when the value is refused.
    virtual bool checkCode(GridCellChange& change) = 0;
    // A cell of a column the shared rules leave alone is about to change.
    virtual bool beforeOtherCellUpdate(GridCellChange& change);
    virtual void afterCellUpdate(int row, int column);
    virtual bool beforeRowUpdate(int row);
    // The header of a new document could not be stored when its lines were entered (reported).
    virtual void headerNotStored();

    // Missing as required columns count it: Null, the empty text or one blank.
    static bool missing(const QVariant& value);
    // The units of no article, offered until a line's unit is edited.
    void readFreeUnits();
    // The tariff code of a line checked again (at the header's date, say).
    void recheckTariff(int row);
    const Context& context() const { return m_context; }
    const Columns& columns() const { return m_columns; }
    ResultSetDropDown* units() const { return m_units; }
    RecordSetModel* model() const { return m_model; }

private:
    bool beforeCellEdit(int row, int column);
    bool beforeCellUpdate(GridCellChange& change);
    void buttonClicked(int row, int column);

    Context m_context;
    Columns m_columns;
    DataGrid* m_grid = nullptr;
    RecordSetModel* m_model = nullptr;
    ResultSetDropDown* m_units = nullptr;
};

} // namespace tarvix::ui
