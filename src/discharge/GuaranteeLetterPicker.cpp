/*
 * Keeps a letter list behind a combo box that displays just the numbers. Item i is row i of the
 * stored result set, so the items must not be sorted, inserted or removed apart from setRows(), or
 * the fiscal code, date and broker flag would come from another letter.
 */
#include "GuaranteeLetterPicker.h"

#include "database/DbValue.h"

namespace tarvix {

GuaranteeLetterPicker::GuaranteeLetterPicker(QWidget* parent) : QComboBox(parent) {}

void GuaranteeLetterPicker::setRows(const db::ResultSet& rows)
{
    m_rows = rows;
    clear();
    for (int i = 0; i < rows.rowCount(); ++i)
        addItem(rows.value(i, 0).toString());
    setCurrentIndex(-1);
}

std::optional<discharge::LetterKey> GuaranteeLetterPicker::letter() const
{
    const int row = currentIndex();
    if (row < 0 || row >= m_rows.rowCount())
        return std::nullopt;
    const discharge::LetterKey key{m_rows.value(row, 1).toString(), m_rows.value(row, 0).toString(),
                                   db::DbValue::toDate(m_rows.value(row, 6))};
    // The number is not tested here; callers check it themselves as a required value.
    if (key.fiscalCode.trimmed().isEmpty() || !key.date.isValid())
        return std::nullopt;
    return key;
}

bool GuaranteeLetterPicker::brokersLetter() const
{
    const int row = currentIndex();
    return row >= 0 && row < m_rows.rowCount() && m_rows.value(row, 5).toBool();
}

// With duplicates the first match wins. Without a match the current choice stays, so the result
// must be looked at.
bool GuaranteeLetterPicker::choose(const discharge::LetterKey& letter)
{
    for (int i = 0; i < m_rows.rowCount(); ++i)
        if (m_rows.value(i, 0).toString() == letter.number && m_rows.value(i, 1).toString() == letter.fiscalCode
            && db::DbValue::toDate(m_rows.value(i, 6)) == letter.date) {
            setCurrentIndex(i);
            return true;
        }
    return false;
}

} // namespace tarvix
