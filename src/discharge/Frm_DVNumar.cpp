/*
 * Shows a modal dialog for a number and a date and writes them to the place the request's use
 * names: a group of entries, a delivery, or the registration of a DVOT or DVE. apply() keeps the
 * request in m_request and sets the captions and the OK button to suit it. Each OK button leads to
 * confirm(), which checks the boxes, reads the date and calls write(); there the use picks the
 * function that stores the values. The dialog closes only when write() returns true, so apply()
 * has to come before any OK.
 */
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

// The one test for which wording applies: apply() takes the labels and title from it and confirm()
// the names in its messages, so the two agree.
bool registrationUse(Use use)
{
    return use == Use::DvotRegistration || use == Use::DveRegistration;
}

// Named because the constructor and apply() both need them: apply() puts them back when a
// declaration's use follows a registration.
const QString kDesignCaption = QStringLiteral("Numar / Data - Declaratie Vamala");
const QString kDesignNumberLabel = QStringLiteral("Numar Declaratie Vamala");
const QString kDesignDateLabel = QStringLiteral("Data Declaratie Vamala");
const QString kRegistrationNumber = QStringLiteral("Numar Inreg BV");
const QString kRegistrationDate = QStringLiteral("Data Inreg BV");

} // namespace

Frm_DVNumar::Frm_DVNumar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_DVNumar"));
    setWindowTitle(kDesignCaption);
    // Qt deletes the dialog once it closes, also through accept(), so no pointer to it may be kept
    // past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    resize(ui::twips(5265), ui::twips(4260));
    m_numberLabel = ui::placeTwips(new QLabel(kDesignNumberLabel, this), QStringLiteral("Label1"), 480, 720, 1935, 255);
    m_number = ui::placeTwips(new QLineEdit(this), QStringLiteral("NrDV"), 2520, 720, 1935, 285);
    m_dateLabel = ui::placeTwips(new QLabel(kDesignDateLabel, this), QStringLiteral("Label2"), 480, 1200, 1935, 255);
    m_date = ui::placeTwips(new QLineEdit(this), QStringLiteral("DataDV"), 2520, 1200, 1935, 285);
    // The four OKs lie on top of each other; the use the dialog opens for shows its own.
    const QStringList names = {QStringLiteral("CmdOK"), QStringLiteral("CmdOK_Export"),
                               QStringLiteral("Cmd_OK_Nr_Inreg_Vama"), QStringLiteral("Cmd_OK_Nr_Inreg_Vama_EXp")};
    for (int i = 0; i < names.size(); ++i) {
        // The tops are 1800, 1920, 2040 and 2160 twips and each button is 375 high, so neighbours
        // overlap and only one may be visible at a time.
        auto* ok = ui::placeTwips(new ui::CommandButton(QStringLiteral("OK"), this), names.at(i), 1800, 1800 + 120 * i,
                                  1815, 375);
        QFont bold = ok->font();
        bold.setBold(true);
        ok->setFont(bold);
        ok->setPlain(0x00FFFFC0);
        // The button pressed does not matter to confirm(), which takes the use from m_request.
        connect(ok, &QPushButton::clicked, this, &Frm_DVNumar::confirm);
        // m_ok is still empty only in the first round, so CmdOK alone starts visible; the append
        // has to stay below this line.
        ok->setVisible(m_ok.isEmpty()); // the entries' OK until a request names its use
        m_ok << ok;
    }
    m_differences = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("GridDiferente"), 120, 2880, 5040, 1215);
    ui::ReadOnlyList(*m_differences);
    m_differences->hide();
    placeLabels();
}

// A label wider in this font than its design place grows to the left, its right edge kept
// beside its box, so that the whole caption shows.
void Frm_DVNumar::placeLabels()
{
    const auto place = [](QLabel* label, int top) {
        const QRect design = ui::twipsRect(480, top, 1935, 255);
        // The 6 extra pixels keep the text off the label's edges. The design width is the minimum,
        // so a short caption does not shrink the label.
        const int width = std::max(design.width(), label->fontMetrics().horizontalAdvance(label->text()) + 6);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // QRect::right() is one less than left plus width, hence the + 1. With a place at 32 that
        // is 129 wide the edge is 161: a text of 150 gives width 156 and left 5. A text of 170
        // gives 176 and would start at -15, so it starts at 0 and passes the edge to the right.
        label->setGeometry(std::max(0, design.right() + 1 - width), design.y(), width, design.height());
    };
    place(m_numberLabel, 720);
    place(m_dateLabel, 1200);
}

bool Frm_DVNumar::apply(const Request& request)
{
    m_request = request;
    // Button i belongs to the use with value i + 1, so the values of Use have to run from 1 in the
    // order of the names in the constructor. A value outside 1 to 4 would leave no OK visible.
    for (int i = 0; i < m_ok.size(); ++i)
        m_ok.at(i)->setVisible(i + 1 == int(request.use));
    m_number->setText(request.number);
    // An invalid date gives an empty box, which confirm() then reports as missing unless the user
    // fills it.
    m_date->setText(request.date.isValid() ? DisplayFormat::shortDate(request.date) : QString());
    const bool registration = registrationUse(request.use);
    m_numberLabel->setText(registration ? kRegistrationNumber : kDesignNumberLabel);
    m_dateLabel->setText(registration ? kRegistrationDate : kDesignDateLabel);
    setWindowTitle(registration ? QStringLiteral("Setare Numar - Data Inregistrare BV") : kDesignCaption);
    // Comes after the texts are set, since the widths are measured from them.
    placeLabels();
    return true;
}

bool Frm_DVNumar::confirm()
{
    // The messages name the boxes shortly ("Numar DV", "Data DV"), whatever their labels say.
    const bool registration = registrationUse(m_request.use);
    const QString numberName = registration ? kRegistrationNumber : QStringLiteral("Numar DV");
    const QString dateName = registration ? kRegistrationDate : QStringLiteral("Data DV");
    // Both boxes are tested, the date's first, so that two blank boxes give two messages.
    const bool dateMissing = ui::CheckRequired(m_date->text(), dateName, ui::ShowRequiredMessage);
    // Kept in a variable of its own: with both calls inside one ||, a missing date would skip this
    // one and its message.
    const bool numberMissing = ui::CheckRequired(m_number->text(), numberName, ui::ShowRequiredMessage);
    if (dateMissing || numberMissing)
        return false;
    const auto typed = ui::GridValueParser::parse(m_date->text(), ui::GridValueKind::Date, QLocale());
    // Two ways to fail: the text cannot be parsed at all, or the parsed value does not convert to
    // a valid date.
    if (!typed || !typed->toDate().isValid()) {
        ui::MessageBox::error(dateName + QStringLiteral(" : data nu este valida"));
        return false;
    }
    // A false return leaves the boxes untouched and the dialog open, so the user can correct the
    // input and press OK again.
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
            // A non-empty list means the number and date already stand for a declaration whose
            // fields differ from this group's. It counts as a refusal: the differences go into the
            // grid, one row for each field, and false keeps the dialog open.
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
            // Takes away a list left by an earlier refused OK, which no longer fits the number now
            // accepted.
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
        // Failures of the three other uses end here as well; they have no grid of differences,
        // only this message.
        showDischargeError(e);
        return false;
    }
    return true;
}

// Nothing is returned, so a caller cannot tell from this call whether a number was written or the
// dialog was just closed.
void openNumberingDialog(const DeclarationNumberingRequest& request)
{
    ui::WindowRegistry::instance().execModal(request);
}

} // namespace tarvix
