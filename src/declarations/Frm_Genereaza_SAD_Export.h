#pragma once

#include "SadDeclarationWindow.h"

#include "declarations/logic/SadRequests.h"

class QRadioButton;

namespace tarvix {

// "Declaratie vamala" of an export declaration, opened by "Generare SAD" on the delivery list
// for the declaration of the selected closed delivery. Its header is preset from EXP_SAD_Antet,
// the firm and fixed values; the frames "Mod Selectie", "Valoare 1" and "Valoare 2" choose the
// declaration kind and the declared values; "Genereaza fisier SAD" writes the file of the
// declaration the window was opened for (runExportSad). "Generare SAD" for the same declaration
// only brings the window forward; for another one it loads the window anew.
class Frm_Genereaza_SAD_Export : public SadDeclarationWindow {
    Q_OBJECT
public:
    using Request = declarations::ExportSadRequest;

    explicit Frm_Genereaza_SAD_Export(QWidget* parent = nullptr);

    bool apply(const Request& request);
    void generate();

    const Request& request() const { return m_request; }

private:
    void load();
    // The declaration kind's rule: Mod_1 enables every value option and puts "Manopera" and
    // "Materiale" on; Mod_2 leaves only "Materiale" (Valoare 1) and "Nimic (zero)" (Valoare 2).
    void followKind();
    QRadioButton* option(const QString& name) const;

    Request m_request;
    bool m_loaded = false;
};

} // namespace tarvix
