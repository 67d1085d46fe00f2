#include "PlaceTwips.h"

#include <QLabel>

namespace tarvix::ui {

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

QRect TwipsForm::labelRect(int column, int row) const
{
    const Column& c = columns.at(column);
    return twipsRect(c.labelLeft, top + row * step + labelDrop, c.labelWidth, labelHeight ? labelHeight : height);
}

QRect TwipsForm::controlRect(int column, int row, int width, int offset, bool atLabel) const
{
    const Column& c = columns.at(column);
    return twipsRect((atLabel ? c.labelLeft : c.controlLeft) + offset, top + row * step,
                     width ? width : c.controlWidth, height);
}

QList<QLabel*> placeFields(const TwipsForm& form, const QList<TwipsField>& fields)
{
    QList<QLabel*> labels;
    int row = -1;
    for (const TwipsField& f : fields) {
        row = f.row >= 0 ? f.row : row + 1;
        f.control->setObjectName(QString::fromLatin1(f.name));
        f.control->setGeometry(form.controlRect(f.column, row, f.width, f.offset, f.atLabel));
        QLabel* label = nullptr;
        if (f.caption) {
            label = new QLabel(QString::fromLatin1(f.caption), f.control->parentWidget());
            label->setObjectName(f.labelName);
            label->setGeometry(form.labelRect(f.column, row));
            label->setBuddy(f.control);
        }
        labels << label;
    }
    return labels;
}

} // namespace tarvix::ui
