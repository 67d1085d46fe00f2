#pragma once

#include <QWidget>
#include "firmui/FirmWindow.h"

class QLineEdit;

namespace tarvix {

// Adds one additional code with its description (`Txt_Cod`, at most 3 characters;
// `Txt_Desc`, at most 100) to the common database, both exactly as typed, with "Adauga"
// (`Cmd_Adauga_Aditional`). A blank box is named in a message and nothing is written; a code
// the database refuses (one that exists already) is reported. The boxes keep their text.
class Frm_Aditional_Adauga : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    explicit Frm_Aditional_Adauga(QWidget* parent = nullptr);

    // "Adauga": true when the code was added.
    bool addCode();

private:
    QLineEdit* m_code = nullptr;
    QLineEdit* m_description = nullptr;
};

} // namespace tarvix
