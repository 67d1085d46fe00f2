#include "FRM_About.h"

#include "core/ProgramVersion.h"

#include "widgets/UnloadWindow.h"

#include "session/AppState.h"
#include "widgets/CommandButton.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ProgramIcon.h"
#include "widgets/RaisedBorder.h"
#include "widgets/VbColor.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>

namespace tarvix {

using ui::twips;

namespace {

QLabel* addLabel(QWidget* parent, const char* name, int left, int top, int width, int height, const QString& colour)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    ui::placeTwips(label, left, top, width, height);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }").arg(colour));
    return label;
}

} // namespace

FRM_About::FRM_About(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FRM_About"));
    setModal(true);
    const QString version = ProgramVersion::text();
    setWindowTitle(QStringLiteral("Tarvix   ") + version);
    setFixedSize(twips(5925), twips(4110));
    const QIcon icon = ui::ProgramIcon::get();
    setWindowIcon(icon);

    auto* picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    ui::placeTwips(picIcon, 149, 120, 480, 480);
    picIcon->setAutoFillBackground(true);
    QPalette p = picIcon->palette();
    p.setColor(QPalette::Window, background());
    picIcon->setPalette(p);
    picIcon->setPixmap(icon.pixmap(twips(480), twips(480)));

    QLabel* title = addLabel(this, "lblTitlu", 795, 240, 4845, 255, QStringLiteral("white"));
    title->setText(QStringLiteral("Tarvix"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    title->setFont(bold);
    addLabel(this, "lblVersion", 799, 480, 4605, 225, QStringLiteral("white"))
        ->setText(QStringLiteral("Versiunea  ") + version);
    QLabel* description = addLabel(this, "lblDescriere", 799, 840, 4725, 1485, QStringLiteral("white"));
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description->setWordWrap(true);
    const AppState& state = session();
    description->setText(QStringLiteral("Sistem de operare : ") + state.WindowsVersionText + QStringLiteral("\r\n"));

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setGeometry(twips(120), twips(2520), twips(5655), 2);
    line->setAutoFillBackground(true);
    QPalette lp = line->palette();
    lp.setColor(QPalette::Window, ui::vbColor(0x0000C0C0));
    line->setPalette(lp);

    QLabel* vendor = addLabel(this, "lblEU", 240, 2640, 5565, 225, QStringLiteral("yellow"));
    vendor->setText(QStringLiteral("Copyright (c) %1 %2").arg(today().year()).arg(state.VendorFirmName));
    vendor->setToolTip(QStringLiteral("Telefon : %1   Email : %2").arg(state.VendorPhone, state.VendorEmail));
    // The notice wraps left of the OK button, down to the frame.
    QLabel* notice = addLabel(this, "lblAtentionare", 240, 2940, 4200, 1020, QStringLiteral("white"));
    notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notice->setWordWrap(true);
    notice->setText(QStringLiteral("Atentie: acest program este protejat de legea drepturilor de autor; copierea sau "
                                   "distribuirea lui fara acordul producatorului este interzisa."));

    auto* ok = new ui::CommandButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ui::placeTwips(ok, 4560, 3360, 1260, 585);
    connect(ok, &QPushButton::clicked, this, [this] { ui::unloadWindow(this); });
}

void FRM_About::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    ui::RaisedBorder::paint(painter, size(), background(), 35);
}

} // namespace tarvix
