#pragma once

class QWidget;

namespace tarvix {

// "Tipareste DVV-ul" of both value declaration windows: the first page (form D.V.1) and then
// the complementary pages (form D.V.1 BIS) with the total, each printed on A4 portrait through
// the printer dialog (the user picks a printer or a PDF file, or cancels, which prints nothing
// and is no error); each form's caption ("DVV Pagina Primara", "DVV Pagini Complementare") names
// its print job and is the title of its PDF. An empty Pag_1 shows "Nimic de tiparit", an empty Articole_3 "Nimic de tiparit -
// Complementare" (title "Tiparire"); a failure is shown and the next form still prints.
void printValueDeclaration(QWidget* owner);

} // namespace tarvix
