/*
 * Fills the customs declaration form for an export and turns it, with the chosen kind and values,
 * into a generation run. The constructor builds three groups of radio buttons and sets their
 * starting state through followKind(). apply() calls load() only for a different declaration;
 * load() rewrites the header but not the radio buttons or the marks, so those choices carry over
 * to the next declaration. generate() maps the checked buttons to an ExportSadRun and hands it to
 * runGeneration().
 */
#include "Frm_Genereaza_SAD_Export.h"

#include "declarations/logic/DeclarationProcedures.h"
#include "declarations/logic/SadHeaderRules.h"

#include "session/AppState.h"
#include "widgets/WindowRegistry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvix {

namespace dcl = declarations;

namespace {

// Radio buttons with the same parent exclude each other in Qt, so a frame as parent makes one
// independent choice per frame. The first text of a pair becomes the object name that option()
// looks up.
QGroupBox* optionFrame(QWidget* parent, const QString& title, const QList<std::pair<const char*, const char*>>& options)
{
    auto* frame = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(frame);
    for (const auto& [name, text] : options) {
        auto* option = new QRadioButton(QString::fromLatin1(text), frame);
        option->setObjectName(QLatin1String(name));
        layout->addWidget(option);
    }
    return frame;
}

} // namespace

Frm_Genereaza_SAD_Export::Frm_Genereaza_SAD_Export(QWidget* parent)
    : SadDeclarationWindow(ui::windowNameOf<Request>(), true, parent)
{
    auto* frames = new QHBoxLayout;
    frames->addWidget(optionFrame(this, QStringLiteral("Mod Selectie"),
                                  {{"Mod_1", "SAD cu detalii Lohn"}, {"Mod_2", "SAD retur marfa"}}));
    frames->addWidget(optionFrame(this, QStringLiteral("Valoare 1"),
                                  {{"Val_1_1", "Manopera"}, {"Val_1_2", "Materiale"}, {"Val_1_3", "Manopera + Mat"}}));
    frames->addWidget(optionFrame(this, QStringLiteral("Valoare 2"),
                                  {{"Val_2_1", "Manopera"},
                                   {"Val_2_2", "Materiale"},
                                   {"Val_2_3", "Manopera + Mat"},
                                   {"Val_2_4", "Nimic (zero)"}}));
    m_right->addLayout(frames, 60, 0, 1, 3);
    // clicked is not emitted by setChecked(), which is why the constructor calls followKind()
    // itself after checking Mod_1. A click on the kind already chosen also puts its default values
    // back.
    connect(option(QStringLiteral("Mod_1")), &QRadioButton::clicked, this, [this] { followKind(); });
    connect(option(QStringLiteral("Mod_2")), &QRadioButton::clicked, this, [this] { followKind(); });
    connect(m_generate, &QPushButton::clicked, this, [this] { generate(); });
    setMarks(dcl::SadMarks::CantitateUm);
    option(QStringLiteral("Mod_1"))->setChecked(true);
    followKind();
}

// The name must be one given to optionFrame(), as callers use the pointer at once.
QRadioButton* Frm_Genereaza_SAD_Export::option(const QString& name) const
{
    return findChild<QRadioButton*>(name);
}

void Frm_Genereaza_SAD_Export::followKind()
{
    const bool labour = option(QStringLiteral("Mod_1"))->isChecked();
    // Val_1_2 and Val_2_4 are left out of the list because they are allowed for both kinds; they
    // are also the two checked for Mod_2, so no disabled button stays chosen.
    for (const char* name : {"Val_1_1", "Val_1_3", "Val_2_1", "Val_2_2", "Val_2_3"})
        option(QLatin1String(name))->setEnabled(labour);
    if (labour) {
        option(QStringLiteral("Val_1_1"))->setChecked(true);
        option(QStringLiteral("Val_2_2"))->setChecked(true);
    } else {
        option(QStringLiteral("Val_1_2"))->setChecked(true);
        option(QStringLiteral("Val_2_4"))->setChecked(true);
    }
}

bool Frm_Genereaza_SAD_Export::apply(const Request& request)
{
    // Compared with the old request, so it has to come before the assignment.
    const bool same = m_loaded && request.declaration == m_request.declaration;
    m_request = request;
    if (!same) {
        load();
        m_loaded = true;
    }
    return true;
}

// The roles are the reverse of the import window: the firm is the exporter, the partner the
// consignee.
void Frm_Genereaza_SAD_Export::load()
{
    loadCodeLists();
    const AppState& state = session();
    const db::ResultSet antet = headerRowOf([&] {
        return dcl::exportDeclarationHeader(state.FirmConnection, state.CommonConnection, m_request.declaration,
                                            state.CurrentFirmFiscalCode);
    });
    const auto col = [&antet](const char* name) { return headerValue(antet, name); };
    const QString xxx = QStringLiteral("XXX");
    setBox(QStringLiteral("SadFile"), QString());
    setBox(QStringLiteral("CF_Exportator"), state.CurrentFirmFiscalCode);
    presetParty(QStringLiteral("Exportator"), state.CurrentFirmName, state.CurrentFirmAddress,
                state.CurrentFirmPostalCode, state.CurrentFirmTown, state.CurrentFirmCountry);
    presetParty(QStringLiteral("Destinatar"), col("Nume_Partener").toString(), col("Adresa_Partener"),
                col("CodPostal_Partener"), col("Oras_Partener"), col("Tara_Partener"));
    presetDeclarantAndPayer(col("Bank_Firma"), col("Accont_No_Firma"));
    setBox(QStringLiteral("Nr_Referinta"), QString());
    // Empty values are set explicitly, here and for the documents below, because the window may
    // still hold what was typed for the previous declaration.
    setCombo(QStringLiteral("Tara_Tranzactie"), QString());
    setCombo(QStringLiteral("Tara_Export"), QString());
    setCombo(QStringLiteral("Vama_intrare"), QString());
    setCombo(QStringLiteral("Cod_Judet"), dcl::sadPreset(state.CountyCode, xxx));
    setCombo(QStringLiteral("Cond_Livrare"), QStringLiteral("EXW"));
    setBox(QStringLiteral("Loc_Livrare"), QStringLiteral("ROVEV"));
    setBox(QStringLiteral("AUTO_0"), QStringLiteral("AUTO 1"));
    setBox(QStringLiteral("AUTO_1"), QStringLiteral("AUTO 2"));
    setCombo(QStringLiteral("Tara_Auto"), QStringLiteral("RO"));
    setCombo(QStringLiteral("Moneda"), dcl::sadPreset(col("Moneda_Cod"), QStringLiteral("EUR")));
    setCombo(QStringLiteral("Natura_Tranz"), dcl::sadPreset(col("NAT_TRANZ"), QStringLiteral("1.1")));
    setCombo(QStringLiteral("Fel_OP"), dcl::sadPreset(col("Fel_Op"), QStringLiteral("EU3")));
    setCombo(QStringLiteral("Regim"), dcl::sadPreset(col("Regim"), QStringLiteral("3151")));
    setCombo(QStringLiteral("ModPlata"), dcl::sadPreset(col("Plata_COD"), QStringLiteral("000")));
    setBox(QStringLiteral("Regim_Aditional"), QStringLiteral("000"));
    setBox(QStringLiteral("Doc_Precedent"), QString());
    setBox(QStringLiteral("Doc_Anexat_0"), QString());
    setBox(QStringLiteral("Doc_Anexat_1"), QString());
    setDocuments({});
    setWindowState(windowState() | Qt::WindowMaximized);
}

void Frm_Genereaza_SAD_Export::generate()
{
    if (!m_loaded)
        return;
    dcl::ExportSadRun run;
    run.declaration = m_request.declaration;
    // Lohn is taken whenever Mod_2 is not checked.
    run.choice.kind = option(QStringLiteral("Mod_2"))->isChecked() ? dcl::ExportSadKind::Retur : dcl::ExportSadKind::Lohn;
    // Finds the checked button of a frame and turns its number, counted from 1, into the enum
    // value counted from 0: Val_1_3 gives ExportSadValue(2), Val_2_4 gives ExportSadValue(3). The
    // order of the buttons must therefore follow the enum. With none checked the result is Nimic.
    const auto valueOf = [this](const char* prefix, int count) {
        for (int i = 1; i <= count; ++i)
            if (option(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i))->isChecked())
                return dcl::ExportSadValue(i - 1);
        return dcl::ExportSadValue::Nimic;
    };
    run.choice.first = valueOf("Val_1_", 3);
    run.choice.second = valueOf("Val_2_", 4);
    run.header = header();
    run.marks = marks();
    run.documents = documents();
    run.options = generationOptions();
    run.destination = destination();
    runGeneration([&] { return dcl::runExportSad(firmDatabase(), run); });
}

} // namespace tarvix
