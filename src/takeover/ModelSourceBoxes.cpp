/*
 * Shared handling of the source boxes of an import: it fills them from the chosen model and lets
 * the user browse for a file. Values the user has typed for the file or a workbook's sheet are
 * kept; the model supplies them only where the box is blank.
 */
#include "ModelSourceBoxes.h"

#include "takeover/logic/ImportModelStore.h"

#include "widgets/CheckRequired.h"
#include "widgets/LookupCombo.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace tarvix::takeover {

namespace {

namespace MS = ImportModelStore;

bool blank(const QString& text)
{
    return ui::CheckRequired(text, QString(), ui::NoRequiredMessage);
}

} // namespace

void ModelSourceBoxes::modelChosen(const ui::LookupCombo& model) const
{
    if (model.valueRow() < 0)
        return;
    // Box 0 takes list field 1, box 1 field 2 and so on; these boxes are overwritten at each
    // choice.
    for (int i = 0; i < values.size(); ++i)
        values.at(i)->setText(model.valueField(i + 1).toString());
    if (blank(file->text()))
        file->setText(model.valueField(MS::ListDefaultLocation).toString());
    const bool workbook = model.valueField(MS::ListFileKind).toString() == QLatin1String("EXCEL");
    sheet->setVisible(workbook);
    sheetLabel->setVisible(workbook);
    if (!workbook)
        sheet->clear();
    else if (blank(sheet->text()))
        sheet->setText(model.valueField(MS::ListSheet).toString());
}

bool ModelSourceBoxes::browse(QWidget* parent, const QString& extension, const QString& format,
                              const QString& kind) const
{
    const QString own = (blank(format) ? QString() : format + QStringLiteral(" - ")) + kind
        + QStringLiteral(" Files (*.") + extension + QLatin1Char(')');
    // Preselects the model's own filter although "All Files" is listed first. Format F, kind TEXT
    // and extension txt give "F - TEXT Files (*.txt)".
    QString chosenFilter = own;
    const QString start = blank(file->text()) ? QString() : QFileInfo(file->text()).absolutePath();
    const QString chosen =
        QFileDialog::getOpenFileName(parent, QString(), start, QStringLiteral("All Files (*.*);;") + own, &chosenFilter);
    if (chosen.isEmpty())
        return false;
    file->setText(chosen);
    return true;
}

} // namespace tarvix::takeover
