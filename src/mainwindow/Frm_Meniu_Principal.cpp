#include "Frm_Meniu_Principal.h"

#include "MainMenuBar.h"
#include "MainMenuTable.h"
#include "MainWindowLayout.h"
#include "widgets/MenuColours.h"
#include "MenuCommandRunner.h"
#include "ProgramExit.h"
#include "WorkingModule.h"

#include "core/FileHelpers.h"
#include "session/AppState.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ProgramIcon.h"
#include "widgets/WidenToText.h"

#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>

namespace tarvix {

namespace {
QLabel* footerLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font(QStringLiteral("Trebuchet MS"));
    font.setPointSizeF(8.25);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(palette);
    return label;
}
} // namespace

Frm_Meniu_Principal::Frm_Meniu_Principal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Frm_Meniu_Principal"));
    // Other windows copy this icon into their own.
    setWindowIcon(ui::ProgramIcon::get());
    m_menu = new MainMenuBar(mainMenuTable(), *this);
    setMenuBar(m_menu);
    buildControls();

    // Loading: each step that cannot be done is skipped without a message.
    loadBackground();
    placeControls();
    setWindowState(Qt::WindowMaximized);
    setWindowTitle(WorkingModule::programCaption());
    fillFooter();
    recolourMenus();
}

void Frm_Meniu_Principal::buildControls()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Frm_Meniu_Principal_Client"));
    QPalette palette = central->palette();
    palette.setColor(QPalette::Window, QColor(224, 224, 224));
    central->setPalette(palette);
    central->setAutoFillBackground(true);
    setCentralWidget(central);

    m_image2 = new QLabel(central);
    m_image2->setObjectName(QStringLiteral("Image2"));
    m_image2->setScaledContents(true);
    m_image2->installEventFilter(this);

    m_title = new QLabel(QStringLiteral("TARVIX"), central);
    m_title->setObjectName(QStringLiteral("Label4"));
    QFont titleFont(QStringLiteral("Arial"), 48, QFont::Bold);
    m_title->setFont(titleFont);
    // The title lies on the picture: a click on it is a click on the picture.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_line1 = new QFrame(central);
    m_line1->setObjectName(QStringLiteral("Line1"));
    m_line1->setFrameShape(QFrame::HLine);
    m_line1->setFrameShadow(QFrame::Plain);
    m_line1->setLineWidth(3);

    for (int i = 1; i <= 3; ++i)
        m_footer << footerLabel(central, QStringLiteral("Label%1").arg(i));
    for (int i = 1; i <= 3; ++i)
        m_vendor << footerLabel(central, QStringLiteral("EU%1").arg(i));

    m_list1 = new QListWidget(central);
    m_list1->setObjectName(QStringLiteral("List1"));
    QPalette listPalette = m_list1->palette();
    listPalette.setColor(QPalette::Base, QColor(255, 255, 192));
    listPalette.setColor(QPalette::Text, QColor(128, 128, 128));
    m_list1->setPalette(listPalette);
    m_list1->addItems({QStringLiteral("Import"), QStringLiteral("Export-Gestiune"), QStringLiteral("Deblocari"),
                       QStringLiteral("Selectare Firma")});
    fitModuleListLines();
    m_list1->hide();
    connect(m_list1, &QListWidget::itemClicked, this, &Frm_Meniu_Principal::moduleListClicked);
}

// The four lines fill the list's small design box (1935 x 810 twips): 8 pt text on lines of
// 195 twips inside a one-pixel frame, without scroll bars.
void Frm_Meniu_Principal::fitModuleListLines()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    m_list1->setFont(font);
    m_list1->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_list1->setLineWidth(1);
    m_list1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list1->setSpacing(0);
    m_list1->setUniformItemSizes(true);
    const QSize line(MainWindowLayout::design().moduleList.width() - 2 * m_list1->frameWidth(), ui::twips(195));
    for (int row = 0; row < m_list1->count(); ++row)
        m_list1->item(row)->setSizeHint(line);
}

void Frm_Meniu_Principal::loadBackground()
{
    const QString file = MainWindowLayout::backgroundFile(session().LayoutExtraHeight);
    if (!FileExists(file))
        return;
    QPixmap picture;
    if (picture.load(file))
        m_image2->setPixmap(picture);
}

void Frm_Meniu_Principal::placeControls()
{
    const AppState& state = session();
    m_layout = MainWindowLayout::forWorkArea(state.ScreenWorkAreaHeight, state.ScreenWorkAreaWidth);
    const MainWindowLayout& layout = m_layout;
    resize(layout.windowSize.size());
    m_image2->setGeometry(layout.background);
    m_image2->lower();
    m_title->setGeometry(layout.title);
    const int lineWidth = m_line1->lineWidth();
    m_line1->setGeometry(layout.separator.x1(), layout.separator.y1() - lineWidth / 2,
                         layout.separator.dx(), lineWidth);
    for (int i = 0; i < 3; ++i) {
        m_vendor[i]->setGeometry(layout.vendor[i]);
        m_footer[i]->setGeometry(layout.footer[i]);
    }
    m_list1->setGeometry(layout.moduleList);
    alignFooterWithVendorBlock();
}

void Frm_Meniu_Principal::fillFooter()
{
    const AppState& state = session();
    m_vendor[0]->setText(QStringLiteral("Copyright (c) ") + QString::number(QDate::currentDate().year())
                         + QStringLiteral(", ") + state.VendorFirmName);
    m_vendor[1]->setText(QStringLiteral("Telefon : ") + state.VendorPhone);
    m_vendor[2]->setText(QStringLiteral("Email : ") + state.VendorEmail);
    m_footer[0]->setText(QStringLiteral("Server Name: ") + state.SqlServerName);
    m_footer[1]->setText(QStringLiteral("DataBase Name: ") + state.CommonDatabaseName);
    m_footer[2]->setText(QStringLiteral("User Name: ") + state.LoginUserName);
    fitFooterTexts(isVisible());
}

void Frm_Meniu_Principal::setFooter(const QString& server, const QString& firm, const QString& user)
{
    m_footer[0]->setText(QStringLiteral("Server Name: ") + server);
    m_footer[1]->setText(QStringLiteral("Firma selectata: ") + firm);
    m_footer[2]->setText(QStringLiteral("User Name: ") + user);
    fitFooterTexts(isVisible());
}

void Frm_Meniu_Principal::alignFooterWithVendorBlock()
{
    for (int i = 0; i < 3; ++i)
        m_footer[i]->move(m_footer[i]->x(), m_vendor[i]->y());
}

// Every footer and vendor line shows its whole text: a footer line longer than its box widens
// to the right, a vendor line to the left (the block keeps its right edge). Inside a shown
// window the vendor block also keeps within the client area, which the frame of a maximised
// window makes narrower than the work area the block is placed from.
void Frm_Meniu_Principal::fitFooterTexts(bool insideClient)
{
    const int clientRight = centralWidget()->width() - 1;
    for (int i = 0; i < 3; ++i) {
        QLabel* vendor = m_vendor[i];
        vendor->setGeometry(m_layout.vendor[i]);
        ui::WidenToText(vendor, Qt::AlignRight);
        if (insideClient && vendor->geometry().right() > clientRight)
            vendor->move(vendor->x() - (vendor->geometry().right() - clientRight), vendor->y());
        m_footer[i]->resize(m_layout.footer[i].width(), m_footer[i]->height());
        ui::WidenToText(m_footer[i], Qt::AlignLeft);
    }
    alignFooterWithVendorBlock();
}

void Frm_Meniu_Principal::recolourMenus()
{
    SetMenuBarColor(m_menu, session().MenuBackColor);
}

void Frm_Meniu_Principal::apply(const Request& request)
{
    const AppState& state = session();
    setFooter(state.SqlServerName, state.CurrentFirmName, state.LoginUserName);
    applyWorkingModule(request.module);
    setWindowState(windowState() | Qt::WindowMaximized);
}

bool Frm_Meniu_Principal::applyWorkingModule(const QString& module)
{
    return ApplyWorkingModule(this, module);
}

void Frm_Meniu_Principal::switchModule(const QString& module)
{
    applyWorkingModule(module);
    update();
    recolourMenus();
}

void Frm_Meniu_Principal::moduleListClicked(QListWidgetItem* item)
{
    m_list1->hide();
    if (!item)
        return;
    if (m_list1->row(item) == 3) {
        if (const MenuNode* firmSelection = findMenuNode(QStringLiteral("SelectieFirma")))
            MenuCommandRunner::run(firmSelection->command, *this);
        return;
    }
    switchModule(item->text().toUpper());
}

bool Frm_Meniu_Principal::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_image2 && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            m_list1->move(m_image2->mapToParent(mouse->position().toPoint()));
            m_list1->show();
            m_list1->raise();
        } else {
            m_list1->hide();
        }
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Frm_Meniu_Principal::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    fitFooterTexts(true);
}

void Frm_Meniu_Principal::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        recolourMenus();
}

bool Frm_Meniu_Principal::runExitWork()
{
    m_exiting = true;
    if (!ProgramExit::closeWindowsAndConnection(objectName()))
        m_exiting = false; // a window kept its unsaved work: the program goes on
    return m_exiting;
}

void Frm_Meniu_Principal::exitProgram()
{
    if (m_exiting || !runExitWork())
        return;
    close();
    ProgramExit::endProgram();
}

void Frm_Meniu_Principal::closeEvent(QCloseEvent* event)
{
    if (m_exiting) {
        event->accept();
        return;
    }
    if (!runExitWork()) {
        event->ignore();
        return;
    }
    event->accept();
    ProgramExit::endProgram();
}

} // namespace tarvix
