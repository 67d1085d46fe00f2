#pragma once

#include "SadDeclarationWindow.h"

#include "declarations/logic/SadRequests.h"

namespace tarvix {

// "Declaratie vamala" of an import declaration group, opened by "Generare SAD" on the entry
// list for the group of the selected entry. Its header is preset from IMP_SAD_Antet, the firm
// and fixed values, with the four usual attached documents; "Genereaza fisier SAD" writes the
// file of the group the window was opened for (runImportSad). "Greutate bruta" opens the gross
// masses of the group's lines (Frm_Greutate_Bruta), which a validated entry takes too. "Generare
// SAD" for the same group sets only the opener's presets again; for another group it loads the
// window anew.
class Frm_Genereaza_SAD : public SadDeclarationWindow {
    Q_OBJECT
public:
    using Request = declarations::ImportSadRequest;

    explicit Frm_Genereaza_SAD(QWidget* parent = nullptr);

    bool apply(const Request& request);
    // "Genereaza fisier SAD".
    void generate();

    const Request& request() const { return m_request; }

private:
    void load();

    Request m_request;
    bool m_loaded = false;
};

} // namespace tarvix
