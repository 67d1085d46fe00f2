#pragma once

#include "FirmEditorControls.h"
#include "administration/logic/FirmEditorRequest.h"
#include "administration/logic/FirmFields.h"

#include <QWidget>
#include <functional>
#include "firmui/FirmWindow.h"

namespace tarvix {

// The firm window "Creare Firma Noua". In creation mode it makes a new firm with its own
// database (FirmCreation) under an administrator's login; in edit mode it saves the current
// firm's row of Firme and refreshes the declarant and signatory values of the session. It
// loads in creation mode; the request chooses the mode (editing reads the current firm's row).
class Frm_Creare_Firma : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = FirmEditorRequest;

    explicit Frm_Creare_Firma(QWidget* parent = nullptr);

    // Creation shows the database and administrator fields and "Creaza Firma"; editing hides
    // them, shows "Retine" and reads the current firm's row.
    void apply(const Request& request);

    bool createMode() const { return m_createMode; }

    // Chooses the picture file of CmdLogo; an empty text means nothing was chosen. Unset, the
    // platform's open dialog is used (tests replace it).
    static inline std::function<QString(QWidget* parent)> chooseFile;

private:
    void applyMode();
    void loadCurrentFirm();
    void applyNameRule();
    void createFirm();
    void saveFirm();
    void takeOtherUsersChanges();
    void showValue(const admin::FirmField& field, const QString& text);
    void choosePicture();
    admin::FirmValues firmValues() const;
    QString chosenPicture() const;

    admin::FirmEditorControls m_c;
    bool m_createMode = true;
    // Edit mode: the row's values as read, against which the save checks that nobody else
    // changed the row meanwhile.
    admin::FirmValues m_loaded;
};

} // namespace tarvix
