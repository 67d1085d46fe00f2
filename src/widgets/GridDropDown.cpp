#include "GridDropDown.h"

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
        if (code(row).toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

int GridDropDown::findPrefix(const QString& text) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (code(row).toString().startsWith(text, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

} // namespace tarvix::ui
