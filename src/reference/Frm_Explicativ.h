#pragma once

#include "reference/logic/ExplanatoryNotesRequest.h"

#include <QPrinter>
#include <QWidget>
#include "firmui/FirmWindow.h"

class QLineEdit;
class QTextEdit;

namespace tarvix {

// The explanatory note of the customs tariff for the chapter (the first two characters of
// the code in `Txt_CodVamal`, "Afiseaza Explicativ Capitol") or the heading (the first four,
// "Afiseaza Explicativ Grupa"), shown as rich text in `Explicativ_Text`; "Cauta in explicativ"
// colours every whole-word occurrence of the word in `Txt_Cautat` blue and bold, until the
// note is shown again; "Tipareste" prints the whole note inside one-inch margins on the
// printer the user picks. Nothing here writes to a database.
class Frm_Explicativ : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = ExplanatoryNotesRequest;

    explicit Frm_Explicativ(QWidget* parent = nullptr);

    // The code of the request goes into the code box; nothing is shown until a display button.
    void apply(const Request& request);

    // The display commands: 2 digits for the chapter, 4 for the heading.
    void showNotes(int digits);
    // "Cauta in explicativ": the number of occurrences coloured.
    int highlightMatches();
    // "Tipareste": the printer the print dialog sets up; the note is printed on it.
    void print();
    QPrinter& printer() { return m_printer; }
    // Pages of the last printout (0 when nothing was printed).
    int printedPages() const { return m_printedPages; }

private:
    void buildControls();

    QLineEdit* m_code = nullptr;
    QLineEdit* m_word = nullptr;
    QTextEdit* m_notes = nullptr;
    QPrinter m_printer;
    int m_printedPages = 0;
};

} // namespace tarvix
