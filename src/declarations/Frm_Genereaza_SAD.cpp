/*
 * Fills the customs declaration form for an import group and turns its contents into a generation
 * run. apply() calls load() only when the group changes, so values typed for the same group
 * survive a second opening, apart from the presets set each time. generate() reads the form back
 * into an ImportSadRun and passes the call to runGeneration(). Widgets are reached by object name,
 * so the name used for a preset must match the one given at creation.
 */
#include "Frm_Genereaza_SAD.h"

#include "declarations/logic/DeclarationProcedures.h"
#include "declarations/logic/SadHeaderRules.h"
#include "entries/logic/GrossMassRequest.h"

#include "database/DbValue.h"
#include "session/AppState.h"
#include "widgets/CommandButton.h"
#include "widgets/LookupCombo.h"
#include "widgets/WindowRegistry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvix {

namespace dcl = declarations;

Frm_Genereaza_SAD::Frm_Genereaza_SAD(QWidget* parent)
    : SadDeclarationWindow(ui::windowNameOf<Request>(), false, parent)
{
    auto* renumber = new QCheckBox(QStringLiteral("Recalculeaza Numar Articol Declaratie"), this);
    renumber->setObjectName(QStringLiteral("Reclaculeaza_Art"));
    m_right->addWidget(renumber, 60, 0, 1, 3);
    // The gross mass of the group's lines, also of a validated entry, typed where the file needs it.
    auto* gross = new ui::CommandButton(QStringLiteral("Greutate bruta"), this);
    gross->setObjectName(QStringLiteral("Cmd_Greutate_Bruta"));
    m_right->addWidget(gross, 61, 0, 1, 3);
    // Before the first load there is no group to ask for. The lambda reads m_request at the click,
    // so it opens the group shown now.
    connect(gross, &QPushButton::clicked, this, [this] {
        if (m_loaded)
            ui::WindowRegistry::instance().open(GrossMassRequest{m_request.group});
    });
    connect(m_generate, &QPushButton::clicked, this, [this] { generate(); });
}

bool Frm_Genereaza_SAD::apply(const Request& request)
{
    // Compared before m_request is overwritten; m_loaded is checked too, so that the first request
    // loads even if its group equals the default value.
    const bool sameGroup = m_loaded && request.group == m_request.group;
    m_request = request;
    if (!sameGroup) {
        load();
        m_loaded = true;
    }
    // The opener's presets, at every "Generare SAD".
    setBox(QStringLiteral("Doc_Precedent"), request.Doc_Precedent);
    // When renumberShown is false the box is unticked as well as hidden, so generate() cannot pick
    // up a tick the user no longer sees.
    auto* renumber = findChild<QCheckBox*>(QStringLiteral("Reclaculeaza_Art"));
    renumber->setChecked(request.renumberShown);
    renumber->setVisible(request.renumberShown);
    setMarks(dcl::SadMarks::DinColete);
    return true;
}

// Writes the presets from the header row read for the group, the firm data in the session, the
// request and fixed codes. The partner is the exporter here and the firm the consignee. Boxes
// filled for an earlier group are overwritten.
void Frm_Genereaza_SAD::load()
{
    loadCodeLists();
    const AppState& state = session();
    const db::ResultSet antet = headerRowOf([&] {
        return dcl::importDeclarationHeader(state.FirmConnection, state.CommonConnection, m_request.group,
                                            state.CurrentFirmFiscalCode);
    });
    const auto col = [&antet](const char* name) { return headerValue(antet, name); };
    const QString xxx = QStringLiteral("XXX");
    setBox(QStringLiteral("SadFile"), QString());
    presetParty(QStringLiteral("Exportator"), col("Nume_Partener").toString(), col("Adresa_Partener"),
                col("CodPostal_Partener"), col("Oras_Partener"), col("Tara_Partener"));
    setBox(QStringLiteral("CF_Destinatar"), state.CurrentFirmFiscalCode);
    presetParty(QStringLiteral("Destinatar"), state.CurrentFirmName, state.CurrentFirmAddress,
                state.CurrentFirmPostalCode, state.CurrentFirmTown, state.CurrentFirmCountry);
    presetDeclarantAndPayer(col("Bank_Firma"), col("Accont_No_Firma"));
    setBox(QStringLiteral("Nr_Referinta"), QString());
    setCombo(QStringLiteral("Tara_Tranzactie"), dcl::sadPreset(col("Cod_Tara_Partener"), QStringLiteral("DE")));
    setCombo(QStringLiteral("Tara_Export"), dcl::sadPreset(col("Cod_Tara_Partener"), QStringLiteral("DE")));
    setCombo(QStringLiteral("Cod_Judet"), dcl::sadPreset(state.CountyCode, xxx));
    setCombo(QStringLiteral("Vama_intrare"), QStringLiteral("080"));
    setCombo(QStringLiteral("Cond_Livrare"), dcl::sadPreset(col("Incoterms_COD"), QStringLiteral("CIP")));
    setBox(QStringLiteral("Loc_Livrare"), dcl::sadPreset(col("Incoterms_Loc"), xxx));
    // One header field holds the vehicle numbers; it is split over the two boxes.
    const std::array<QString, 2> vehicles = dcl::splitVehicleNumbers(col("Auto_Nr"));
    setBox(QStringLiteral("AUTO_0"), vehicles[0]);
    setBox(QStringLiteral("AUTO_1"), vehicles[1]);
    setCombo(QStringLiteral("Tara_Auto"), QStringLiteral("RO"));
    setCombo(QStringLiteral("Moneda"), dcl::sadPreset(col("Moneda_Cod"), QStringLiteral("EUR")));
    setCombo(QStringLiteral("Natura_Tranz"), dcl::sadPreset(col("NAT_TRANZ"), QStringLiteral("1.1")));
    setCombo(QStringLiteral("ModPlata"), dcl::sadPreset(col("Plata_COD"), QStringLiteral("000")));
    setCombo(QStringLiteral("Fel_OP"), dcl::sadPreset(col("Fel_Op"), QStringLiteral("EU5")));
    setCombo(QStringLiteral("Regim"), dcl::sadPreset(col("Regim"), QStringLiteral("5100")));
    setBox(QStringLiteral("Regim_Aditional"), QStringLiteral("000"));
    setBox(QStringLiteral("Doc_Anexat_0"), QStringLiteral("1082;1112;1103;1095"));
    setBox(QStringLiteral("Doc_Anexat_1"), QStringLiteral("CONF.LISTA.DOC"));
    const QDate declarationDate = col("DV_Data").toDate();
    // The four rows follow the codes listed in Doc_Anexat_0, in the same order, so a change to one
    // needs the other. Invoice and origin certificate carry the date of the request's document,
    // transport document and value declaration the DV_Data of the header row.
    setDocuments({
        {QStringLiteral("1082"), QStringLiteral("FACTURA"), m_request.Document_Numar, m_request.Document_Data},
        {QStringLiteral("1112"), QStringLiteral("Certificat de origine"),
         dcl::sadPreset(col("EUR1_Nr"), QStringLiteral("DECLARAT.FACT")), m_request.Document_Data},
        {QStringLiteral("1103"), QStringLiteral("Document de transport"), col("Doc_Transport").toString(),
         declarationDate},
        {QStringLiteral("1095"), QStringLiteral("Declaratie pt valoarea in vama"), QStringLiteral("DA"), declarationDate},
    });
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Can be called before apply(), when there is no group yet, and then does nothing. The group and
// perDocument come from the latest request, the rest from the form as it stands at the call.
void Frm_Genereaza_SAD::generate()
{
    if (!m_loaded)
        return;
    dcl::ImportSadRun run;
    run.group = m_request.group;
    run.perDocument = m_request.perDocument;
    const auto* renumber = findChild<QCheckBox*>(QStringLiteral("Reclaculeaza_Art"));
    run.renumber = renumber->isChecked();
    run.header = header();
    run.marks = marks();
    run.documents = documents();
    run.options = generationOptions();
    run.destination = destination();
    runGeneration([&] { return dcl::runImportSad(firmDatabase(), run); });
}

} // namespace tarvix
