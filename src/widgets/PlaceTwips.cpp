#include "PlaceTwips.h"

#include <QGridLayout>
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
    return twipsRect((atLabel ? c.labelLeft : c.controlLeft) + offset, top + row * step, width ? width : c.controlWidth,
                     height);
}

namespace {

// The field's label, or nullptr when it has no caption.
QLabel* labelOf(const FormField& f)
{
    if (!f.caption)
        return nullptr;
    auto* label = new QLabel(QString::fromLatin1(f.caption), f.control->parentWidget());
    label->setObjectName(f.labelName);
    label->setBuddy(f.control);
    return label;
}

} // namespace

QList<QLabel*> placeFields(const TwipsForm& form, const QList<FormField>& fields)
{
    QList<QLabel*> labels;
    int row = -1;
    for (const FormField& f : fields) {
        row = f.row >= 0 ? f.row : row + 1;
        if (f.name)
            f.control->setObjectName(QString::fromLatin1(f.name));
        f.control->setGeometry(form.controlRect(f.column, row, f.width, f.offset, f.atLabel));
        QLabel* label = labelOf(f);
        if (label)
            label->setGeometry(form.labelRect(f.column, row));
        labels << label;
    }
    return labels;
}

QList<QLabel*> placeFields(QGridLayout* grid, const QList<FormField>& fields)
{
    QList<QLabel*> labels;
    int row = -1;
    for (const FormField& f : fields) {
        row = f.row >= 0 ? f.row : row + 1;
        if (f.name)
            f.control->setObjectName(QString::fromLatin1(f.name));
        QLabel* label = labelOf(f);
        if (label)
            grid->addWidget(label, row, f.column);
        grid->addWidget(f.control, row, f.atLabel ? f.column : f.column + 1);
        labels << label;
    }
    return labels;
}

} // namespace tarvix::ui
