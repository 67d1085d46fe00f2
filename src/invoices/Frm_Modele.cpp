/*
 * Builds a small frameless picker, fills its combo box with model entries and, on confirmation,
 * passes the chosen model to a new invoice header through the window registry. The combo stays
 * empty until apply has run, and the request given to apply carries nothing that is used.
 */
#include "Frm_Modele.h"

#include "invoices/logic/InvoiceModels.h"

#include "widgets/CommandButton.h"
#include "widgets/PlaceTwips.h"
#include "widgets/WindowRegistry.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace tarvix {

Frm_Modele::Frm_Modele(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Frm_Modele"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(4800), ui::twips(1320));
    // Without a title bar the picker still reads as a window: a raised border round it, in the
    // middle of the screen rather than at its corner.
    auto* border = new QFrame(this);
    border->setObjectName(QStringLiteral("Chenar"));
    border->setFrameStyle(QFrame::Panel | QFrame::Raised);
    border->setLineWidth(2);
    // Taken once from rect(), so the resize above has to come first.
    border->setGeometry(rect());
    // With no primary screen the position is left to the platform. Subtracting the window's own
    // centre turns the screen's centre into a top-left corner.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    auto* label = ui::placeTwips(new QLabel(QStringLiteral("Model Salvat *"), this), QStringLiteral("Label1"), 120, 120,
                                 1500, 255);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    m_models = ui::placeTwips(new QComboBox(this), QStringLiteral("CMB_modele"), 1680, 90, 3000, 315);
    auto* ok = ui::placeTwips(new ui::CommandButton(QStringLiteral("OK"), this), QStringLiteral("CmdOK"), 1680, 600,
                              1400, 435);
    auto* cancel = ui::placeTwips(new ui::CommandButton(QStringLiteral("Renunta"), this), QStringLiteral("CmdRenunta"),
                                  3240, 600, 1440, 435);
    connect(ok, &QPushButton::clicked, this, &Frm_Modele::confirm);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

void Frm_Modele::apply(const Request&)
{
    // Clearing first keeps a repeated apply from listing each entry twice.
    m_models->clear();
    m_models->addItems(invoices::modelPickerEntries());
}

// A blank invoice unless the chosen entry names a model file.
void Frm_Modele::confirm()
{
    // The choice is copied before close(), because WA_DeleteOnClose gives the window up for
    // deletion; nothing after that touches a member. No selection (index -1) passes on an empty
    // string.
    const QString model = invoices::chosenModel(m_models->currentIndex() < 0 ? QString() : m_models->currentText());
    close();
    ui::WindowRegistry::instance().open(invoices::ExportInvoiceHeaderRequest{EditorMode::Add, std::nullopt, model});
}

} // namespace tarvix
