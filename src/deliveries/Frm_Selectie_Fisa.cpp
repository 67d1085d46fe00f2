#include "Frm_Selectie_Fisa.h"

#include "deliveries/logic/TechSheetRecords.h"
#include "deliveries/logic/TechSheetRequest.h"

#include "database/EngineDialect.h"
#include "database/DbError.h"
#include "database/Dialect.h"
#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/Guarded.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ProgramIcon.h"
#include "widgets/ShowError.h"
#include "widgets/WindowRegistry.h"

namespace tarvix {

namespace {

const QString kSheetProductLabel = QStringLiteral("Cod produs Finit");

} // namespace

Frm_Selectie_Fisa::Frm_Selectie_Fisa(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Selectie_Fisa"));
    setWindowTitle(QStringLiteral("Selectie Fisa Produs Finit"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(4680), ui::twips(2820));
    m_product = ui::placeTwips(new ui::LookupCombo(this), QStringLiteral("TDBSelectieCodProdus"), 600, 960, 3480, 315);
    m_open = ui::placeTwips(new ui::CommandButton(QStringLiteral("Modifica"), this), QStringLiteral("CmdDeschide"),
                            1560, 1560, 1560, 495);
    m_open->setPlain(0x00FFFF80);
    m_delete = ui::placeTwips(new ui::CommandButton(QStringLiteral("Sterge Fisa"), this), QStringLiteral("CmdSterge"),
                              1560, 1560, 1560, 495);
    m_delete->setPlain(0x008080FF);
    m_delete->hide(); // the two share their place: the opener shows one
    connect(m_open, &ui::CommandButton::clicked, this, &Frm_Selectie_Fisa::openSheet);
    connect(m_delete, &ui::CommandButton::clicked, this, &Frm_Selectie_Fisa::deleteSheet);
}

void Frm_Selectie_Fisa::apply(const Request& request)
{
    m_open->setVisible(!request.forDelete);
    m_delete->setVisible(request.forDelete);
    reload();
}

void Frm_Selectie_Fisa::reload()
{
    db::ResultSet rows;
    ui::guarded([&] { rows = deliveries::TechSheetRecords::productsWithSheet(firmDatabase()); });
    m_product->setRows(rows);
    m_product->setColumns({QStringLiteral("Cod Produs"), QStringLiteral("Denumire produs")}, {2000, 3500});
    m_product->setValue(QVariant());
}

void Frm_Selectie_Fisa::openSheet()
{
    if (!m_product->checkText() || ui::CheckRequired(m_product->value(), kSheetProductLabel, ui::ShowRequiredMessage))
        return;
    ui::WindowRegistry::instance().open(TechSheetRequest{EditorMode::Modify, m_product->value().toString()});
    close();
}

void Frm_Selectie_Fisa::deleteSheet()
{
    if (!m_product->checkText() || ui::CheckRequired(m_product->value(), kSheetProductLabel, ui::ShowRequiredMessage))
        return;
    const QString code = m_product->value().toString();
    const int row = m_product->valueRow();
    const QString name = row >= 0 ? m_product->list()->index(row, 1).data(Qt::EditRole).toString() : QString();
    const auto answer = ui::MessageBox::showWithDefault(
        QStringLiteral("Stergeti fisa pentru produsul ? \r\n") + code + QStringLiteral(" - ") + name,
        QStringLiteral("CONFIRMARE STERGERE"), ui::MessageBox::Icon::Question, ui::MessageBox::Buttons::YesNoCancel,
        ui::MessageBox::Answer::No);
    if (answer == ui::MessageBox::Answer::Yes) {
        const db::Database firm = firmDatabase();
        try {
            deliveries::TechSheetRecords::deleteSheet(firm, code);
        } catch (const db::DbError& e) {
            if (firm.engineDialect().isIntegrityViolation(e))
                ui::MessageBox::show(QStringLiteral("Exista inregistrari legate\r\nNu se poate sterge"),
                                     ui::MessageBox::titleMessage(), ui::MessageBox::Icon::Error);
            else
                ui::MessageBox::show(QStringLiteral("Eroare : ") + e.nativeCode() + QStringLiteral("\r\n")
                                         + e.message(),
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
