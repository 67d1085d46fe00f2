#pragma once

#include "discharge/logic/RequestRegistration.h"
#include "reports/logic/CustomsRequests.h"

#include <QDate>
#include <QString>

#include <any>
#include <exception>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace tarvix {

namespace ui {
class CommandButton;
}

// What the customs request windows share: their boxes and labels placed as designed, the
// signatories, the print button and the subsystem's "Eroare: " message.
namespace requestwindow {

// A fixed-size window of that client size in twips, centred on the screen.
void setUpWindow(QWidget& window, const QString& name, const QString& caption, int width, int height);
// A temporary admission form: maximised, without a minimise button, with the main window's icon;
// `width` and `height` (twips) are its size when it is restored.
void setUpFormWindow(QWidget& window, const QString& name, const QString& caption, int width, int height);
// The customs office's heading box of the temporary admission forms, in the small font.
QPlainTextEdit* headingBox(QWidget* parent, int left, int top, int width, int height);
// Opens the built-in printout `code` of the report window with the window's snapshot.
void showPrintout(const QString& code, std::any snapshot);
// A one-line box; `editable` false makes it disabled and read-only.
QLineEdit* box(QWidget* parent, const QString& name, int left, int top, int width, bool editable = true);
QLabel* label(QWidget* parent, const QString& text, int left, int top, int width = 1755);
// "Tipareste": bold, on &H00FFFFC0&.
ui::CommandButton* printButton(QWidget* parent, int left, int top);

// The two signatories' boxes (Txt_Functie_1 and Txt_Nume_1 at `left1`, Txt_Functie_2 and
// Txt_Nume_2 at `left2`, functions at `top`, names 360 twips lower), filled from the signatories
// in use when the window is made.
class Signatories {
public:
    void place(QWidget* parent, int left1, int left2, int top);
    reports::Signatories values() const;
    // What every print does first: the four settings Nume_1, Nume_2, Functie_1, Functie_2 of
    // Setari\Diverse, then the signatories in use. A settings write that fails is passed over.
    void remember() const;

private:
    QLineEdit* m_name1 = nullptr;
    QLineEdit* m_function1 = nullptr;
    QLineEdit* m_name2 = nullptr;
    QLineEdit* m_function2 = nullptr;
};

// "Eroare: ", the error's number, CR LF and its text, without title or icon.
void showFailure(const std::exception& e);
// A date box's text read in the user's notation: the date, a null date for an empty box that
// may stay empty, nullopt (after "<caption> : data nu este valida") for a text that is no date.
std::optional<QDate> typedDate(const QLineEdit* box, const QString& caption, bool required);

// "Tipareste"'s storing of the registration: nothing when the number or the date is blank;
// otherwise a number with "|" or a date (of the registration or of the declaration) that does not
// read is refused naming its box, and the write's failure is shown. false when the print stops.
bool storeRegistration(discharge::RegisteredSide side, const QLineEdit* number, const QLineEdit* date,
                       const QLineEdit* declaration, const QLineEdit* declarationDate, const QLineEdit* office);

// A several-line box's text with CR LF line ends, as the printouts take it.
QString boxText(const QPlainTextEdit* box);

} // namespace requestwindow
} // namespace tarvix
