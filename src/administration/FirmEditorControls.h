#pragma once

#include <QHash>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace tarvix::ui {
class CommandButton;
}

namespace tarvix::admin {

// The controls of the firm window, laid out on it: the firm boxes in two labelled columns, the
// picture with its button under the right column, the database block at the bottom.
struct FirmEditorControls {
    QHash<QString, QLineEdit*> firmBoxes; // by control name
    QLineEdit* databaseName = nullptr;    // NumeBazaDeDate
    QLineEdit* databasePath = nullptr;    // PathBazaDeDate
    QLineEdit* databaseFile = nullptr;    // FisierBazaDeDate
    QLineEdit* adminName = nullptr;       // Txt_SA
    QLineEdit* adminPassword = nullptr;   // Txt_Sa_Pass
    QCheckBox* useOsSecurity = nullptr;   // UseWinNT
    ui::CommandButton* create = nullptr;  // CmdCreazaFirma
    ui::CommandButton* save = nullptr;    // CmdRetine
    ui::CommandButton* choosePicture = nullptr; // CmdLogo
    QLabel* logo = nullptr;               // Logo
    QLabel* fileName = nullptr;           // FileName, never shown
    QLabel* embeddedNote = nullptr;       // the embedded server's note beside the administrator login
    QList<QWidget*> creationOnly;         // the database block, shown in creation mode only

    static FirmEditorControls build(QWidget* window);
};

} // namespace tarvix::admin
