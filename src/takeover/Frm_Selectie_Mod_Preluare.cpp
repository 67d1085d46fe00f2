#include "Frm_Selectie_Mod_Preluare.h"

#include "takeover/logic/ImportModelEditorRequest.h"
#include "takeover/logic/ImportModelStore.h"

#include "database/DbError.h"
#include "database/EngineDialect.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/Guarded.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ShowError.h"
#include "widgets/WindowRegistry.h"

namespace tarvix {

Frm_Selectie_Mod_Preluare::Frm_Selectie_Mod_Preluare(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Selectie_Mod_Preluare"));
    setWindowTitle(QStringLiteral("Selectie Mod Preluare"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(4680), ui::twips(2820));
    m_model = ui::placeTwips(new ui::LookupCombo(this), QStringLiteral("TDBSelectieModPreluare"), 600, 960, 3480, 315);
    m_open = ui::placeTwips(new ui::CommandButton(QStringLiteral("Modifica"), this), QStringLiteral("CmdModifica"),
                            1560, 1560, 1560, 495);
    m_open->setPlain(0x00FFFF80);
    m_delete = ui::placeTwips(new ui::CommandButton(QStringLiteral("Sterge Fisa"), this), QStringLiteral("CmdSterge"),
                              1560, 1560, 1560, 495);
    m_delete->setPlain(0x008080FF);
    m_delete->hide(); // the two share their place: the opener shows one
    connect(m_open, &ui::CommandButton::clicked, this, &Frm_Selectie_Mod_Preluare::openModel);
    connect(m_delete, &ui::CommandButton::clicked, this, &Frm_Selectie_Mod_Preluare::deleteModel);
}

void Frm_Selectie_Mod_Preluare::apply(const Request& request)
{
    m_open->setVisible(!request.forDelete);
    m_delete->setVisible(request.forDelete);
    reload();
}

void Frm_Selectie_Mod_Preluare::reload()
{
    db::ResultSet rows;
    ui::guarded([&] { rows = takeover::ImportModelStore::modelNames(firmDatabase()); });
    m_model->setRows(rows);
    m_model->setColumns({QStringLiteral("Nume"), QStringLiteral("Destinatia")}, {1500, 3300});
    m_model->setValue(QVariant());
}

void Frm_Selectie_Mod_Preluare::openModel()
{
    if (!m_model->checkText() || ui::CheckRequired(m_model->value(), QStringLiteral("Nume structura"), ui::ShowRequiredMessage))
        return;
    ui::WindowRegistry::instance().open(ImportModelEditorRequest{EditorMode::Modify, m_model->value().toString()});
    close();
}

void Frm_Selectie_Mod_Preluare::deleteModel()
{
    if (!m_model->checkText() || ui::CheckRequired(m_model->value(), QStringLiteral("Nume"), ui::ShowRequiredMessage))
        return;
    const QString name = m_model->value().toString();
    const QString destination = m_model->valueField(1).toString();
    const auto answer = ui::MessageBox::showWithDefault(
        QStringLiteral("Stergeti modul de preluare ? \r\n") + name + QStringLiteral(" - ") + destination,
        QStringLiteral("CONFIRMARE STERGERE"), ui::MessageBox::Icon::Question, ui::MessageBox::Buttons::YesNoCancel,
        ui::MessageBox::Answer::No);
    if (answer == ui::MessageBox::Answer::Yes) {
        const db::Database firm = firmDatabase();
        try {
            takeover::ImportModelStore::deleteModel(firm, name);
        } catch (const db::DbError& e) {
            if (firm.engineDialect().isIntegrityViolation(e))
                ui::MessageBox::show(QStringLiteral("Exista inregistrari legate\r\nNu se poate sterge"),
                                     ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Error);
            else
                ui::MessageBox::show(QStringLiteral("Eroare : ") + e.nativeCode() + QStringLiteral("\r\n") + e.message(),
                                     QStringLiteral("EROARE"), ui::MessageBox::Icon::Error);
            return;
        } catch (const std::exception& e) {
            ui::showError(e);
            return;
        }
    }
    reload();
}

} // namespace tarvix
