#include "Form1.h"

#include "administration/logic/AdminText.h"
#include "SessionRights.h"
#include "widgets/WaitCursor.h"
#include "administration/logic/WasteCorrection.h"

#include "database/DbError.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"

#include <QPushButton>
#include "firmui/FirmWindow.h"

namespace tarvix {

using ui::twips;

Form1::Form1(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    resize(twips(4680), twips(3165));
    auto* button = new QPushButton(QStringLiteral("Command1"), this);
    button->setObjectName(QStringLiteral("Command1"));
    ui::placeTwips(button, 1440, 1080, 2175, 375);
    connect(button, &QPushButton::clicked, this, &Form1::correct);
}

void Form1::correct()
{
    const db::Database firm = FirmWindow::firmDatabase();
    if (!admin::SessionRights::requireWrite(firm))
        return;
    ui::WaitCursor wait;
    try {
        admin::WasteCorrection::run(firm);
    } catch (const db::DbError& e) {
        wait.restore();
        ui::MessageBox::error(admin::AdminText::error(QStringLiteral("Eroare: "), e));
    }
}

} // namespace tarvix
