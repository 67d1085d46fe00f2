#pragma once

#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace tarvix::ui {
class LookupCombo;
}

namespace tarvix::takeover {

// The boxes of a window that reads a file by an import model chosen in its list: the model's
// list values (Col1 to Col10), the file, and the sheet with its label. The buffer screen and the
// package windows share them.
struct ModelSourceBoxes {
    QList<QLineEdit*> values;
    QLineEdit* file = nullptr;
    QLineEdit* sheet = nullptr;
    QLabel* sheetLabel = nullptr;

    // The model chosen in the list: its values into the boxes, its default file and sheet where
    // those boxes are blank; the sheet is shown (and kept) for a workbook only. Nothing when no
    // row of the list is chosen.
    void modelChosen(const ui::LookupCombo& model) const;

    // The file dialog offers every file and, chosen at first, the model's own kind of file
    // (extension, database format and kind as the model's list gives them); it starts in the
    // folder of the file box. The file confirmed goes into the box; false when none was.
    bool browse(QWidget* parent, const QString& extension, const QString& format, const QString& kind) const;
};

} // namespace tarvix::takeover
