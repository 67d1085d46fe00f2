/*
 * Gives one declaration a new discharge term. The request is stored by apply() and its fields are
 * copied into four disabled boxes, so the user can type only the new term. confirm() reads that
 * term, checks it, and writes it for the declaration in the stored request, not for the texts on
 * screen. apply() therefore has to run before confirm(). Each refusal or failure returns false
 * with the dialog still open, and accept() is reached only after at least one entry changed.
 */
#include "Frm_Prelungire_Termen.h"

#include "DischargeRegisterWindow.h"
#include "discharge/logic/DischargeWrites.h"
#include "core/DisplayFormat.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/GridValueParser.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>

namespace tarvix {

Frm_Prelungire_Termen::Frm_Prelungire_Termen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Prelungire_Termen"));
    setWindowTitle(QStringLiteral("Prelungire Termen"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    resize(ui::twips(4680), ui::twips(3285));
    QFont bold = font();
    bold.setBold(true);
    // Each pair is a caption and the object name of its box. The boxes are picked by position
    // below, so a row added or moved here must be matched in the boxes.at() calls.
    const QList<QPair<QString, QString>> rows = {{QStringLiteral("DV Numar :"), QStringLiteral("DV_Numar")},
                                                 {QStringLiteral("Termen Data :"), QStringLiteral("DV_data")},
                                                 {QStringLiteral("Cod Vama :"), QStringLiteral("Cod_Vama")},
                                                 {QStringLiteral("Termen Vechi :"), QStringLiteral("Txt_Termen_OLD")},
                                                 {QStringLiteral("Termen Nou :"), QStringLiteral("TXT_Termen_NEW")}};
    QList<QLineEdit*> boxes;
    int top = 240;
    for (const auto& row : rows) {
        auto* label = ui::placeTwips(new QLabel(row.first, this), QStringLiteral("Label_") + row.second, 240, top + 30,
                                     1700, 255);
        label->setFont(bold);
        auto* box = ui::placeTwips(new QLineEdit(this), row.second, 2040, top, 2160, 315);
        boxes << box;
        // Rows are 420 twips apart: the tops run 240, 660, 1080, 1500, 1920, so the last box ends
        // at 2235, above the OK button at 2460.
        top += 420;
    }
    m_number = boxes.at(0);
    m_date = boxes.at(1);
    m_office = boxes.at(2);
    m_oldTerm = boxes.at(3);
    m_newTerm = boxes.at(4);
    for (QLineEdit* shown : {m_number, m_date, m_office, m_oldTerm}) {
        shown->setReadOnly(true);
        shown->setEnabled(false);
    }
    m_oldTerm->setFont(bold);
    m_newTerm->setFont(bold);
    m_newTerm->setStyleSheet(QStringLiteral("background: #C0FFC0;"));
    auto* ok = ui::placeTwips(new ui::CommandButton(QStringLiteral("OK"), this), QStringLiteral("CmdOK"), 1560, 2460,
                              1500, 375);
    ok->setPlain(0x00FFFF80);
    connect(ok, &QPushButton::clicked, this, &Frm_Prelungire_Termen::confirm);
    m_newTerm->setFocus();
}

bool Frm_Prelungire_Termen::apply(const Request& request)
{
    m_request = request;
    m_number->setText(request.declaration.DV_Numar);
    m_date->setText(DisplayFormat::shortDate(request.declaration.DV_Data));
    m_office->setText(request.declaration.Cod_Vama);
    // A declaration without a valid term shows an empty box.
    m_oldTerm->setText(request.term.isValid() ? DisplayFormat::shortDate(request.term) : QString());
    return true;
}

bool Frm_Prelungire_Termen::confirm()
{
    // CheckRequired returns true when the value is missing, so true means stop.
    if (ui::CheckRequired(m_newTerm->text(), QString(), 0))
        return false;
    const auto typed = ui::GridValueParser::parse(m_newTerm->text(), ui::GridValueKind::Date, QLocale());
    // Both tests are needed: the parser may give no value at all, or a value that holds no valid
    // date.
    if (!typed || !typed->toDate().isValid()) {
        ui::MessageBox::error(QStringLiteral("Termen Nou : data nu este valida"));
        return false;
    }
    try {
        // Zero changed entries counts as not done. The catch keeps a database exception from
        // leaving this slot, which Qt's event loop does not support.
        if (discharge::extendTerm(firmDatabase(), m_request.declaration, typed->toDate()) == 0) {
            ui::MessageBox::info(QStringLiteral("Nicio intrare a declaratiei nu a fost modificata."));
            return false;
        }
    } catch (const std::exception& e) {
        showDischargeError(e);
        return false;
    }
    accept();
    return true;
}

void openTermExtension(const TermExtensionRequest& request)
{
    ui::WindowRegistry::instance().execModal(request);
}

} // namespace tarvix
