#pragma once

#include "MainWindowLayout.h"
#include "mainwindow/logic/MainWindowRequest.h"

#include <QList>
#include <QMainWindow>
#include "firmui/FirmWindow.h"

class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace tarvix {

class MainMenuBar;

// The frame of the program: the menu bar that opens every other window, the background
// picture, the title, the footer with the server, firm and user, and the vendor block.
// It stays loaded until the program ends; closing it ends the program.
class Frm_Meniu_Principal : public QMainWindow, private FirmWindow {
    Q_OBJECT
public:
    using Request = MainWindowRequest;

    explicit Frm_Meniu_Principal(QWidget* parent = nullptr);

    // After a firm was opened: the footer from the session, the working module, maximised.
    void apply(const Request& request);

    // Shows the module's menu groups, checks its item and sets the caption; a name that is
    // not exactly one of the three module names changes nothing (returns false).
    bool applyWorkingModule(const QString& module);
    // A switch chosen by the user: applies the module, repaints, recolours the menus.
    void switchModule(const QString& module);

    // The footer as the firm opening writes it: "Server Name: ", "Firma selectata: ",
    // "User Name: " with the values.
    void setFooter(const QString& server, const QString& firm, const QString& user);

    // The exit command: the other windows run their close work, the common connection is
    // closed, the program ends. Runs once.
    void exitProgram();

    MainMenuBar* mainMenu() const { return m_menu; }

public slots:
    // Gives the menu bar and its menus the colour of the MenuBackColor setting.
    void recolourMenus();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fitModuleListLines();
    void loadBackground();
    void placeControls();
    void fillFooter();
    void alignFooterWithVendorBlock();
    void fitFooterTexts(bool insideClient);
    void moduleListClicked(QListWidgetItem* item);
    bool runExitWork();

    MainWindowLayout m_layout;
    MainMenuBar* m_menu = nullptr;
    QLabel* m_image2 = nullptr;
    QLabel* m_title = nullptr;
    QFrame* m_line1 = nullptr;
    QList<QLabel*> m_footer; // Label1..Label3
    QList<QLabel*> m_vendor; // EU1..EU3
    QListWidget* m_list1 = nullptr;
    bool m_exiting = false;
};

} // namespace tarvix
