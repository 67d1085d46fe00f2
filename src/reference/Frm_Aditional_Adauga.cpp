/*
 * A small fixed-size form that adds one additional code with its description to the common
 * database. The button calls addCode, which checks both boxes, hands the texts to
 * AdditionalCodes::add and turns an exception into a message. The form stays open after either
 * result.
 */
#include "Frm_Aditional_Adauga.h"

#include "reference/logic/AdditionalCodes.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "database/RecordSetDataError.h"
#include "database/SqlErrorText.h"
#include "widgets/MessageBox.h"
#include "widgets/ShowError.h"
#include "widgets/PlaceTwips.h"

#include <QLabel>
#include <QLineEdit>

namespace tarvix {

Frm_Aditional_Adauga::Frm_Aditional_Adauga(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_Aditional_Adauga"));
    setWindowTitle(QStringLiteral("Adaugare Aditional ASY"));
    setFixedSize(ui::twips(5880), ui::twips(2760));

    ui::placeTwips(new QLabel(QStringLiteral("Cod aditional :"), this), QStringLiteral("Label1"), 120, 630, 1410, 255);
    m_code = ui::placeTwips(new QLineEdit(this), QStringLiteral("Txt_Cod"), 1560, 600, 1095, 315);
    // The boxes limit typing to 3 characters for the code and 100 for the description, before the
    // database sees the text.
    m_code->setMaxLength(3);
    ui::placeTwips(new QLabel(QStringLiteral("Descriere :"), this), QStringLiteral("Label2"), 120, 1110, 1410, 255);
    m_description = ui::placeTwips(new QLineEdit(this), QStringLiteral("Txt_Desc"), 1560, 1080, 3975, 315);
    m_description->setMaxLength(100);
    auto* add = ui::placeTwips(new ui::CommandButton(QStringLiteral("Adauga"), this),
                               QStringLiteral("Cmd_Adauga_Aditional"), 2160, 1800, 1575, 375);
    connect(add, &QPushButton::clicked, this, &Frm_Aditional_Adauga::addCode);
    // Each call links one pair, so the second starts where the first ended: code, description,
    // button.
    setTabOrder(m_code, m_description);
    setTabOrder(m_description, add);
}

// Returns true only when add() came back without an exception; a blank box or a caught error gives
// false. The button's click ignores the result.
bool Frm_Aditional_Adauga::addCode()
{
    // Both boxes are checked, so that both messages show when both are blank.
    const bool noDescription =
        ui::CheckRequired(m_description->text(), QStringLiteral("Descriere"), ui::ShowRequiredMessage);
    const bool noCode = ui::CheckRequired(m_code->text(), QStringLiteral("Cod Aditional"), ui::ShowRequiredMessage);
    if (noDescription || noCode)
        return false;
    // Taken outside the try block because the handler needs the same database for its engine and
    // its error text.
    const db::Database common = commonDatabase();
    try {
        AdditionalCodes::add(common, m_code->text(), m_description->text());
        return true;
    } catch (const db::DbError& e) {
        // A refusal of the database (a code that exists, one too long) in the common
        // database's words.
        const int number = db::RecordSetDataError::numberOf(common.engine(), e);
        const QString text = number != 0 ? db::SqlErrorText(common, number, objectName(), e.message()) : e.message();
        ui::MessageBox::error(QStringLiteral("Eroare: ") + (number != 0 ? QString::number(number) : e.nativeCode())
                              + QStringLiteral("\r\n") + text);
    } catch (const std::exception& e) {
        ui::showError(e, QStringLiteral("Eroare: "), this);
    }
    return false;
}

} // namespace tarvix
