#include "Frm_DVNumar.h"

#include "DischargeRegisterWindow.h"
#include "discharge/logic/DischargeWrites.h"
#include "core/DisplayFormat.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/GridValueParser.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ReadOnlyList.h"
#include "widgets/ResultSetBinding.h"
#include "widgets/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>

namespace tarvix {

using Use = DeclarationNumberingRequest::Use;

namespace {

bool registrationUse(Use use)
{
    return use == Use::DvotRegistration || use == Use::DveRegistration;
}

} // namespace

Frm_DVNumar::Frm_DVNumar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_DVNumar"));
    setWindowTitle(QStringLiteral("Numar DV"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    resize(ui::twips(6000), ui::twips(4200));
    m_numberLabel = ui::placeTwips(new QLabel(QStringLiteral("Numar DV"), this), QStringLiteral("Label1"), 240, 360,
                                   1500, 255);
    m_number = ui::placeTwips(new QLineEdit(this), QStringLiteral("NrDV"), 1800, 330, 2000, 315);
    m_dateLabel = ui::placeTwips(new QLabel(QStringLiteral("Data DV"), this), QStringLiteral("Label2"), 240, 780, 1500,
                                 255);
    m_date = ui::placeTwips(new QLineEdit(this), QStringLiteral("DataDV"), 1800, 750, 2000, 315);
    const QStringList names = {QStringLiteral("CmdOK"), QStringLiteral("CmdOK_Export"),
                               QStringLiteral("Cmd_OK_Nr_Inreg_Vama"), QStringLiteral("Cmd_OK_Nr_Inreg_Vama_EXp")};
    for (const QString& name : names) {
        auto* ok = ui::placeTwips(new ui::CommandButton(QStringLiteral("OK"), this), name, 4000, 540, 1500, 375);
        ok->setPlain(0x00FFFFC0);
        connect(ok, &QPushButton::clicked, this, &Frm_DVNumar::confirm);
        ok->setVisible(m_ok.isEmpty()); // the entries' OK until a request names its use
        m_ok << ok;
    }
    m_differences = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("GridDiferente"), 240, 1260, 5500, 2700);
    ui::ReadOnlyList(*m_differences);
    m_differences->hide();
}

bool Frm_DVNumar::apply(const Request& request)
{
    m_request = request;
    for (int i = 0; i < m_ok.size(); ++i)
        m_ok.at(i)->setVisible(i + 1 == int(request.use));
    m_number->setText(request.number);
    m_date->setText(request.date.isValid() ? DisplayFormat::shortDate(request.date) : QString());
    if (registrationUse(request.use)) {
        m_numberLabel->setText(QStringLiteral("Numar Inreg BV"));
        m_dateLabel->setText(QStringLiteral("Data Inreg BV"));
        setWindowTitle(QStringLiteral("Setare Numar - Data Inregistrare BV"));
    }
    return true;
}

bool Frm_DVNumar::confirm()
{
    // Both boxes are tested, the date's first, so that two blank boxes give two messages.
    const bool dateMissing = ui::CheckRequired(m_date->text(), m_dateLabel->text(), ui::ShowRequiredMessage);
    const bool numberMissing = ui::CheckRequired(m_number->text(), m_numberLabel->text(), ui::ShowRequiredMessage);
    if (dateMissing || numberMissing)
        return false;
    const auto typed = ui::GridValueParser::parse(m_date->text(), ui::GridValueKind::Date, QLocale());
    if (!typed || !typed->toDate().isValid()) {
        ui::MessageBox::error(m_dateLabel->text() + QStringLiteral(" : data nu este valida"));
        return false;
    }
    if (!write(typed->toDate()))
        return false;
    accept();
    return true;
}

bool Frm_DVNumar::write(const QDate& date)
{
    const db::Database firm = firmDatabase();
    try {
        switch (m_request.use) {
        case Use::EntryGroup: {
            const QList<entries::DeclarationDifference> differences =
                discharge::numberEntryGroup(firm, m_request.group, m_request.declarationFields, m_number->text(), date);
            if (!differences.isEmpty()) {
                ui::MessageBox::error(QStringLiteral("Exista deja DV: ") + m_number->text() + QStringLiteral("  din : ")
                                      + m_date->text() + QStringLiteral("\r\nCu diferente care nu se accepta !"));
                db::ResultSet rows({QStringLiteral("Nume"), QStringLiteral("Valoare_Existenta"),
                                    QStringLiteral("Valoare_Curenta")});
                for (const entries::DeclarationDifference& d : differences)
                    rows.appendRow({d.field, d.existing, d.current});
                ui::BindGridToResultSet(*m_differences, rows);
                const QList<QPair<QString, int>> columns = {{QStringLiteral("Nume"), 1200},
                                                            {QStringLiteral("Valoare Existenta"), 1700},
                                                            {QStringLiteral("Valoare Curenta"), 1500}};
                for (int c = 0; c < columns.size(); ++c) {
                    ui::GridColumn column;
                    column.caption = columns.at(c).first;
                    column.widthTwips = columns.at(c).second;
                    column.locked = true;
                    m_differences->setColumn(c, column);
                }
                m_differences->show();
                return false;
            }
            m_differences->hide();
            break;
        }
        case Use::Delivery:
            discharge::setDeliveryDeclarationNumber(firm, m_request.delivery, m_number->text(), date);
            break;
        case Use::DvotRegistration:
            discharge::setDvotRegistration(firm, m_request.declaration, m_number->text(), date);
            break;
        case Use::DveRegistration:
            discharge::setDveRegistration(firm, m_request.declaration, m_number->text(), date);
            break;
        }
    } catch (const std::exception& e) {
        showDischargeError(e);
        return false;
    }
    return true;
}

void openNumberingDialog(const DeclarationNumberingRequest& request)
{
    ui::WindowRegistry::instance().execModal(request);
}

} // namespace tarvix
