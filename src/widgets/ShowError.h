#pragma once

#include <QString>

#include <exception>

class QWidget;

namespace tarvix::db {
class Dialect;
}

namespace tarvix::ui {

// The text an error shows: a database error's message as the server gave it, else the
// exception's own text; without the name of the procedure that raised it, when it starts
// with one ("IMP_Setare_DvNumar: ...").
QString errorText(const std::exception& e);

// The text of a refused save: "Eroare : ", the error's number (a record set's data error's, or
// the server's code), CR LF and the error's text.
QString numberedErrorText(const std::exception& e);

// Shows an error in the program's error box: `prefix` followed by the error's text, under
// "EROARE" with the error icon.
void showError(const std::exception& e, const QString& prefix = QString(), QWidget* parent = nullptr);

// Shows why a command stopped, when nothing nearer to it caught its error: "Comanda nu a putut fi
// dusa la capat." CR LF and the error's text (errorText), under "EROARE" with the error icon; a
// thrown value that is no std::exception (null `e`) is named an unknown error. While one such
// box is open, a second failure is not shown over it.
void showCommandFailure(const std::exception* e);

// Shows why a program stopped before or outside its windows' work: "Programul nu poate continua."
// CR LF and the error's text, under "EROARE" with the error icon (an unknown error for a null
// `e`).
void showProgramFailure(const std::exception* e);

// Shows why a document could not be deleted: a broken integrity rule (its goods were consumed)
// as "NU SE POATE STERGE", any other database error with its code and message, anything else
// with its text.
void showDeleteRefusal(const std::exception& e, const db::Dialect& dialect);

} // namespace tarvix::ui
