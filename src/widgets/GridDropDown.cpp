/*
 * Looks up typed text in the list field of a drop-down's rows, each lookup scanning from row 0 and
 * returning the first match. findNear() goes from a plain prefix to looser matches, so it has a
 * row to open the list on where findCode() gives -1.
 */
#include "GridDropDown.h"

#include "core/TextFold.h"

namespace tarvix::ui {

QVariant GridDropDown::code(int row) const
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return {};
    return m_model->index(row, m_listField).data(Qt::EditRole);
}

int GridDropDown::findCode(const QString& text) const
{
    const QString wanted = text.trimmed();
    for (int row = 0; row < rowCount(); ++row) {
        if (TextFold::compare(code(row).toString().trimmed(), wanted) == 0)
            return row;
    }
    return -1;
}

int GridDropDown::findPrefix(const QString& text) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (TextFold::startsWith(code(row).toString(), text))
            return row;
    }
    return -1;
}

int GridDropDown::findNear(const QString& text) const
{
    if (const int row = findPrefix(text); row >= 0)
        return row;
    const auto compact = [](const QString& value) {
        QString kept;
        for (const QChar c : value)
            if (c.isLetterOrNumber())
                kept += c;
        return kept;
    };
    const QString typed = compact(text);
    // A text such as "-." compacts to nothing and gives no prefix to look for.
    if (!typed.isEmpty()) {
        for (int row = 0; row < rowCount(); ++row)
            if (TextFold::startsWith(compact(code(row).toString()), typed))
                return row;
    }
    // Fits a list sorted on this field: with 10, 20 and 30, a typed 15 stops at 20 (row 1) and 99
    // ends on row 2.
    for (int row = 0; row < rowCount(); ++row)
        if (TextFold::compare(code(row).toString().trimmed(), text.trimmed()) > 0)
            return row;
    return rowCount() - 1;
}

} // namespace tarvix::ui
