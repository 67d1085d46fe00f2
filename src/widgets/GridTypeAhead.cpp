#include "GridTypeAhead.h"

#include "core/TextFold.h"

#include <QAbstractItemModel>

namespace tarvix::ui {

namespace {

// The text as record sets compare it (TextFold), with the Romanian cedilla letters written
// like their comma-below forms: typing ahead, either form of the letter finds the row.
QString folded(const QString& text)
{
    QString f = TextFold::fold(text);
    for (QChar& c : f) {
        if (c == QChar(0x015F))
            c = QChar(0x0219); // ş -> ș
        else if (c == QChar(0x0163))
            c = QChar(0x021B); // ţ -> ț
    }
    return f;
}

} // namespace

bool GridTypeAhead::beginsWith(const QString& value, const QString& prefix)
{
    return folded(value).startsWith(folded(prefix));
}

QString GridTypeAhead::hint() const
{
    return QStringLiteral("In curs de cautare : ") + m_text;
}

GridTypeAhead::Result GridTypeAhead::type(QChar key, const QAbstractItemModel& model, int column, int rowCount)
{
    Result result;
    if (key == u'\t' || key == u'\n' || key == u'\r')
        return result;
    result.handled = true;
    m_text += key;
    for (int row = 0; row < rowCount; ++row) {
        const QVariant value = model.index(row, column).data(Qt::EditRole);
        if (value.isValid() && !value.isNull() && beginsWith(value.toString(), m_text)) {
            result.row = row;
            result.found = true;
            return result;
        }
    }
    m_text.clear();
    result.row = rowCount > 0 ? 0 : -1;
    return result;
}

} // namespace tarvix::ui
