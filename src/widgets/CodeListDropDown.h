#pragma once

#include "database/ResultSet.h"

#include <QList>
#include <QStringList>
#include <memory>

class QObject;

namespace tarvix::ui {
class GridDropDown;
class ResultSetModel;
} // namespace tarvix::ui

namespace tarvix {

// The drop-down list of a grid column over a code list (code first, description second): the
// list's rows in a model of the window, with the captions and widths (twips) of its columns,
// kept when the rows are read again. The code column goes into the cell.
class CodeListDropDown {
public:
    CodeListDropDown(QObject* owner, const QStringList& captions, const QList<int>& widthsTwips, int listWidthTwips);

    // Shows other rows (a list read again, or filtered).
    void setRows(db::ResultSet rows);
    const db::ResultSet& rows() const;
    // The description (second column) of a list row; empty for no row.
    QString description(int row) const;
    const std::shared_ptr<ui::GridDropDown>& dropDown() const { return m_dropDown; }

private:
    ui::ResultSetModel* m_model;
    std::shared_ptr<ui::GridDropDown> m_dropDown;
};

} // namespace tarvix
