#pragma once

#include "discharge/logic/TermExtensionRequest.h"

#include "firmui/FirmWindow.h"

#include <QDialog>

class QLineEdit;

namespace tarvix {

// "Prelungire Termen" (modal): the declaration's number, date, customs office and present term
// shown, the new term typed. OK reads the new term in the user's notation (refusing a date it
// cannot read, naming "Termen Nou"), gives it to every entry of the declaration in one
// transaction and closes; a term that changed no entry is said, and a failure shown, the window
// staying open.
class Frm_Prelungire_Termen : public QDialog, private FirmWindow {
    Q_OBJECT
public:
    using Request = TermExtensionRequest;

    explicit Frm_Prelungire_Termen(QWidget* parent = nullptr);
    bool apply(const Request& request);
    bool confirm();

private:
    Request m_request;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_office = nullptr;
    QLineEdit* m_oldTerm = nullptr;
    QLineEdit* m_newTerm = nullptr;
};

// Loads the window with the request and shows it modal; returns when it closes.
void openTermExtension(const TermExtensionRequest& request);

} // namespace tarvix
