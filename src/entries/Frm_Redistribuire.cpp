/*
 * Asks for a total net weight and a basis, then has the database share the weight over one entry's
 * lines. apply() decides whether the entry may be worked and keeps its key; redistribute(), run by
 * the button, checks the typed total and that key before it calls the database. Both return false
 * without closing the window, and only a finished redistribution unloads it.
 */
#include "Frm_Redistribuire.h"

#include "core/Decimal.h"
#include "entries/logic/EntryProcedures.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/GridValueParser.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ShowError.h"
#include "widgets/WindowRegistry.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tarvix {

using ui::MessageBox;

namespace {

void refuse(const QString& text)
{
    MessageBox::show(text, MessageBox::titleMessage(), MessageBox::Icon::Error);
}

} // namespace

Frm_Redistribuire::Frm_Redistribuire(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    // The registry's name for this request type becomes the object name, which redistribute()
    // later passes to unload(). Changing one without the other would leave the window open after
    // its work.
    setObjectName(ui::windowNameOf<Request>());
    setWindowTitle(QStringLiteral("Redistribuire"));
    setModal(true);
    setFixedSize(ui::twips(4680), ui::twips(3465));

    // The label starts further left than designed, so that its text fits beside the box in this font.
    ui::placeTwips(new QLabel(QStringLiteral("Greutate neta totala"), this), QStringLiteral("Label1"), 240, 600, 1890,
                   255);
    m_total = ui::placeTwips(new QLineEdit(this), QStringLiteral("TXT_Greutate"), 2160, 600, 2055, 285);
    auto* frame = ui::placeTwips(new QGroupBox(QStringLiteral("Optiuni redistribuire"), this), QStringLiteral("Frame1"),
                                 600, 1320, 3735, 1215);
    m_byQuantity = ui::placeTwips(new QRadioButton(QStringLiteral("Redistribuire dupa cantitate"), frame),
                                  QStringLiteral("Option1"), 120, 360, 3375, 255);
    m_byValue = ui::placeTwips(new QRadioButton(QStringLiteral("Redistribuiere dupa valoare"), frame),
                               QStringLiteral("Option2"), 120, 840, 3375, 255);
    m_byQuantity->setChecked(true);
    auto* command = ui::placeTwips(new ui::CommandButton(QStringLiteral("Redistribuie"), this),
                                   QStringLiteral("CMD_Redistribuie"), 1680, 2760, 1455, 375);
    connect(command, &QPushButton::clicked, this, &Frm_Redistribuire::redistribute);
}

// The checks run from the cheapest to those that query the database, and the first that fails
// gives the only message. The key is stored last, so a refused request leaves the earlier one
// untouched; in a new window that is the blank key redistribute() stops on.
bool Frm_Redistribuire::apply(const Request& request)
{
    if (request.viewOnly) {
        refuse(QStringLiteral("Doar Vizualizare"));
        return false;
    }
    try {
        const db::Database firm = firmDatabase();
        if (!entries::entrySaved(firm, request.entry)) {
            refuse(QStringLiteral("Salvati intrarea (Retine Modificari) inainte de redistribuire."));
            return false;
        }
        if (entries::entryValidated(firm, request.entry)) {
            refuse(QStringLiteral("Intrarea este validata si nu se mai poate modifica."));
            return false;
        }
    } catch (const std::exception& e) {
        ui::showError(e, QStringLiteral("Eroare: "), this);
        return false;
    }
    m_entry = request.entry;
    return true;
}

bool Frm_Redistribuire::redistribute()
{
    const QString text = m_total->text();
    if (ui::CheckRequired(text, QString(), ui::NoRequiredMessage))
        return false;
    // The text is read with the field's own locale, and the result must also convert to a Decimal,
    // because the call below dereferences that same conversion without testing it again.
    const auto total = ui::GridValueParser::parse(text, ui::GridValueKind::Number, m_total->locale());
    if (!total || !Decimal::fromVariant(*total))
        return false;
    // All four parts of the key are needed to point at one entry; a default key, as before a
    // successful apply(), ends here before the database is reached.
    if (m_entry.Document_Numar.trimmed().isEmpty() || !m_entry.Document_Data.isValid()
        || m_entry.Cod_Magazie.trimmed().isEmpty() || m_entry.Cod_Intrare.trimmed().isEmpty())
        return false;

    try {
        const db::Database& firm = firmDatabase();
        const auto basis =
            m_byQuantity->isChecked() ? entries::RedistributionBasis::Quantity : entries::RedistributionBasis::Value;
        entries::redistributeNetWeight(firm, m_entry, basis, *Decimal::fromVariant(*total));
    } catch (const std::exception& e) {
        ui::showError(e, QStringLiteral("Eroare: "), this);
        return false;
    }
    MessageBox::show(QStringLiteral("Apasati butonul REFRESH"), QString(), MessageBox::Icon::Information);
    // Reached only when the database call did not throw, so a failure keeps the typed total and
    // the basis for another try.
    ui::WindowRegistry::instance().unload(objectName());
    return true;
}

} // namespace tarvix
