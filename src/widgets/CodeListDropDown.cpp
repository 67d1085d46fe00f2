/*
 * Keeps a code list's rows in a model and shares one drop-down over it, so new rows reach the same
 * drop-down object.
 */
#include "CodeListDropDown.h"

#include "widgets/GridDropDown.h"
#include "widgets/ResultSetModel.h"

namespace tarvix {

// m_model is declared before m_dropDown because the drop-down is built from it.
CodeListDropDown::CodeListDropDown(QObject* owner, const QStringList& captions, const QList<int>& widthsTwips,
                                   int listWidthTwips)
    : m_model(new ui::ResultSetModel(owner)),
      m_dropDown(std::make_shared<ui::GridDropDown>(m_model, 0))
{
    m_dropDown->captions = captions;
    m_dropDown->widthsTwips = widthsTwips;
    m_dropDown->listWidthTwips = listWidthTwips;
}

void CodeListDropDown::setRows(db::ResultSet rows)
{
    m_model->setResultSet(std::move(rows));
}

const db::ResultSet& CodeListDropDown::rows() const
{
    return m_model->resultSet();
}

QString CodeListDropDown::description(int row) const
{
    const db::ResultSet& list = rows();
    // A list with a single column has no description to give.
    if (row < 0 || row >= list.rowCount() || list.fieldCount() < 2)
        return QString();
    return list.value(row, 1).toString();
}

} // namespace tarvix
