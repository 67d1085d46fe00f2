#include "Frm_Selectie_Iesiri.h"

#include "deliveries/logic/DeliveryListRequest.h"

#include "session/AppState.h"
#include "widgets/CommandButton.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ShowError.h"
#include "widgets/WindowRegistry.h"

#include <QComboBox>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace tarvix {

namespace {

QLabel* boldLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

Frm_Selectie_Iesiri::Frm_Selectie_Iesiri(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Selectie_Iesiri"));
    setWindowTitle(QStringLiteral("Selectare"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ui::twips(4680), ui::twips(3165));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    ui::placeTwips(boldLabel(QStringLiteral("Anul : "), QStringLiteral("Label1_0"), this), 240, 360, 1920, 255);
    m_year = ui::placeTwips(new QComboBox(this), QStringLiteral("Combo_Anul"), 2220, 300, 2055, 315);
    ui::placeTwips(boldLabel(QStringLiteral("Fel consum marfa:"), QStringLiteral("Label1_1"), this), 240, 960, 1920,
                   255);
    m_goods = ui::placeTwips(new QComboBox(this), QStringLiteral("ComboFelMarfa"), 2220, 900, 2055, 315);
    auto* ok = ui::placeTwips(new ui::CommandButton(QStringLiteral("OK"), this), QStringLiteral("CmdOK"), 1560, 1800,
                              1455, 495);
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });

    // Neither list gets a preselected entry; the user can only pick from them.
    fillYears();
    m_goods->addItems(deliveries::consumedGoodsTexts());
    m_goods->setCurrentIndex(-1);
}

void Frm_Selectie_Iesiri::fillYears()
{
    m_year->clear();
    try {
        for (const int year :
             deliveries::deliveryYears(AppState::instance().FirmConnection, QDate::currentDate().year()))
            m_year->addItem(QString::number(year), year);
    } catch (const std::exception& e) {
        // The list of years stays empty; the user may still open every delivery.
        ui::showError(e, QStringLiteral("Anii iesirilor nu au putut fi cititi.\r\n"), this);
    }
    m_year->setCurrentIndex(-1);
}

deliveries::DeliveryListFilter Frm_Selectie_Iesiri::choice() const
{
    deliveries::DeliveryListFilter filter;
    if (m_year->currentIndex() >= 0)
        filter.year = m_year->currentData().toInt();
    if (m_goods->currentIndex() >= 0)
        filter.goods = deliveries::consumedGoodsFromText(m_goods->currentText());
    return filter;
}

bool Frm_Selectie_Iesiri::confirm()
{
    const DeliveryListRequest request{choice()};
    ui::WindowRegistry& registry = ui::WindowRegistry::instance();
    // An open list, with the windows opened from it, closes and opens anew with the new choice.
    registry.closeOtherForms(objectName(), QStringLiteral("Frm_Meniu_Principal"));
    if (!registry.open(request))
        return false;
    close();
    return true;
}

} // namespace tarvix
