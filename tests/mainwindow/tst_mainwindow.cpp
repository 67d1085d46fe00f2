/*
 * Checks the main window itself: its footer, background picture, right-click module list, icon,
 * menu colours and the way the program ends. The window takes its texts, colours and work area
 * from the AppState singleton while it is built, so a test fills AppState first and creates the
 * window afterwards. Some tests build it directly on the stack; those that close other windows
 * load it through WindowRegistry, which has to know the windows it closes. Pictures and database
 * files live in one temporary data folder shared by the tests, and init() and cleanup() reset the
 * layout, the handlers, the windows and the pictures between rows.
 */
#include "support/RecordingWindow.h"
#include "mainwindow/Frm_Meniu_Principal.h"
#include "mainwindow/MainWindowRegistration.h"
#include "widgets/MenuColours.h"
#include "mainwindow/ProgramExit.h"
#include "widgets/ProgramIcon.h"

#include "core/AppPaths.h"
#include "database/LocalFile.h"
#include "session/AppState.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using tarvix::test::closedLog;
using tarvix::test::RecordingWindow;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;

namespace {

// Writes a square bitmap whose side later tells which file was loaded. A failed check in a helper
// returns from the helper alone: the failure is recorded, but the calling test goes on.
void writePicture(const QString& path, int side)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(path, "BMP"));
}

// Gives null when no label has this name, and the callers use the result without checking it.
QLabel* label(QWidget* window, const char* name)
{
    return window->findChild<QLabel*>(QString::fromLatin1(name));
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;

private slots:
    void initTestCase()
    {
        // Has to come before any window is built, because the pictures are looked up below this
        // folder.
        AppPaths::setDataFolder(m_data.path());
        registerMainWindow(WindowRegistry::instance());
    }

    void init()
    {
        closedLog().clear();
        MessageBox::installScript();
        MessageBox::clearLog();
        // Clears the work area that an earlier row has set, as AppState outlives the tests.
        AppState::instance().computeLayoutOffsets(0, 0);
    }

    void cleanup()
    {
        // The handlers installed by the exit tests hold references to their local counters, so
        // they must not stay installed once the test has returned.
        ProgramExit::removeEndHandler();
        MessageBox::removeScript();
        WindowRegistry::instance().closeAll();
        // Removes the pictures as well, which missingPicturesLeaveTheAreaEmpty() relies on when it
        // runs after the background rows.
        QDir(m_data.filePath("System")).removeRecursively();
    }

    void footerTexts()
    {
        AppState& state = AppState::instance();
        state.VendorFirmName = "Korlan SRL";
        state.VendorPhone = "0264 000000";
        state.VendorEmail = "office@example.ro";
        state.SqlServerName = "(local)";
        state.CommonDatabaseName = "ComunTarv";
        state.LoginUserName = "ana";
        Frm_Meniu_Principal window;
        QCOMPARE(label(&window, "EU1")->text(),
                 QString("Copyright (c) %1, Korlan SRL").arg(QDate::currentDate().year()));
        QCOMPARE(label(&window, "EU2")->text(), QStringLiteral("Telefon : 0264 000000"));
        QCOMPARE(label(&window, "EU3")->text(), QStringLiteral("Email : office@example.ro"));
        QCOMPARE(label(&window, "Label1")->text(), QStringLiteral("Server Name: (local)"));
        QCOMPARE(label(&window, "Label2")->text(), QStringLiteral("DataBase Name: ComunTarv"));
        QCOMPARE(label(&window, "Label3")->text(), QStringLiteral("User Name: ana"));
        QCOMPARE(label(&window, "Label4")->text(), QStringLiteral("TARVIX"));

        // Label2 changes its prefix along with its value, from the database name to the selected
        // firm, while the other two keep theirs.
        window.setFooter("/srv/tarvix", "Alfa Import SA", "ion");
        QCOMPARE(label(&window, "Label1")->text(), QStringLiteral("Server Name: /srv/tarvix"));
        QCOMPARE(label(&window, "Label2")->text(), QStringLiteral("Firma selectata: Alfa Import SA"));
        QCOMPARE(label(&window, "Label3")->text(), QStringLiteral("User Name: ion"));

        window.showNormal();
        // A new size forces a fresh layout, after which Label1 to Label3 must still sit level with
        // EU1 to EU3.
        window.resize(900, 650);
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(label(&window, qPrintable(QString("Label%1").arg(i)))->y(),
                     label(&window, qPrintable(QString("EU%1").arg(i)))->y());
    }

    void backgroundFollowsTheWorkArea_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("pictureSide");
        // The two rows stand on either side of the limit: a height of 9200 still takes the first
        // picture, 9201 the second. The sides of 4 and 8 pixels show which one was loaded.
        QTest::newRow("9200 twips: Background_1") << 9200 << 4;
        QTest::newRow("9201 twips: Background_2") << 9201 << 8;
    }
    void backgroundFollowsTheWorkArea()
    {
        QFETCH(int, height);
        QFETCH(int, pictureSide);
        writePicture(AppPaths::systemPath("Imagini/Background_1.bmp"), 4);
        writePicture(AppPaths::systemPath("Imagini/Background_2.bmp"), 8);
        AppState::instance().computeLayoutOffsets(height, 15000);
        Frm_Meniu_Principal window;
        auto* image = label(&window, "Image2");
        // The pixmap keeps its own small size; the label stretches it, which is why the pixmap
        // size can identify the file.
        QCOMPARE(image->pixmap().size(), QSize(pictureSide, pictureSide));
        QVERIFY(image->hasScaledContents());
        // Picture and vendor block from the work area (twips / 15).
        QCOMPARE(image->size(), QSize((15000 - 50) / 15, (height - 1700) / 15));
        // With a height of 9200 the block starts at (11700 / 15, 7600 / 15), that is (780, 506),
        // the division dropping the remainder; EU3 then lies at 8100 / 15 = 540.
        QCOMPARE(label(&window, "EU1")->pos(), QPoint((15000 - 3300) / 15, (height - 1600) / 15));
        QCOMPARE(label(&window, "EU3")->y(), (height - 1100) / 15);
    }

    void missingPicturesLeaveTheAreaEmpty()
    {
        AppState::instance().computeLayoutOffsets(9600, 15000);
        Frm_Meniu_Principal window;
        QVERIFY(label(&window, "Image2")->pixmap().isNull());
        // A missing picture is not reported to the user, and the window is still built with its
        // usual title.
        QVERIFY(MessageBox::log().isEmpty());
        QCOMPARE(window.windowTitle(), QStringLiteral("Tarvix   versiunea  3.00"));
    }

    void moduleListOnRightClick()
    {
        auto& registry = WindowRegistry::instance();
        auto* window = registry.load<Frm_Meniu_Principal>("Frm_Meniu_Principal");
        window->applyWorkingModule("IMPORT");
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* image = label(window, "Image2");
        auto* list = window->findChild<QListWidget*>("List1");
        QVERIFY(!list->isVisible());
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->item(3)->text(), QStringLiteral("Selectare Firma"));

        QTest::mousePress(image, Qt::RightButton, {}, QPoint(50, 60));
        QVERIFY(list->isVisible());
        // The press is given in the picture's coordinates while the list is placed in those of its
        // parent, hence the mapping.
        QCOMPARE(list->pos(), image->mapToParent(QPoint(50, 60)));
        QTest::mousePress(image, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(!list->isVisible());

        // The footer is not the picture.
        QTest::mousePress(label(window, "Label1"), Qt::RightButton, {}, QPoint(2, 2));
        QVERIFY(!list->isVisible());

        // A module line switches the module and hides the list.
        QTest::mousePress(image, Qt::RightButton, {}, QPoint(30, 30));
        // Item views take their mouse events on the viewport, and visualItemRect() is in viewport
        // coordinates, so the click goes there and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QVERIFY(!list->isVisible());
        QVERIFY(window->windowTitle().endsWith("    Modulul :  DEBLOCARI"));
        QVERIFY(window->findChild<QAction*>("Meniu_Deblocari")->isChecked());

        // "Selectare Firma" closes the other windows, then opens the firm selection.
        registry.registerFactory("Frm_Selectie_Firma", [] { return new RecordingWindow("Frm_Selectie_Firma"); });
        auto* other = new RecordingWindow("Frm_Lista_Intrari");
        registry.adopt(other);
        other->show();
        QTest::mousePress(image, Qt::RightButton, {}, QPoint(30, 30));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
        QVERIFY(!list->isVisible());
        // Comparing the complete log shows that one window was closed and that the main window was
        // not among those closed.
        QCOMPARE(closedLog(), QStringList{"Frm_Lista_Intrari"});
        QVERIFY(registry.find("Frm_Selectie_Firma") && registry.find("Frm_Selectie_Firma")->isVisible());
        QVERIFY(registry.isLoaded("Frm_Meniu_Principal"));
    }

    // The four lines fit the list's design box: none is cut off at the bottom.
    void moduleListShowsAllFourLines()
    {
        auto* window = WindowRegistry::instance().load<Frm_Meniu_Principal>("Frm_Meniu_Principal");
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::mousePress(label(window, "Image2"), Qt::RightButton, {}, QPoint(40, 40));
        auto* list = window->findChild<QListWidget*>("List1");
        QVERIFY(list->isVisible());
        // In pixels this is 129 by 54, so four lines have at most 13 pixels each, less what the
        // frame takes.
        QCOMPARE(list->size(), QSize(1935 / 15, 810 / 15));
        const QRect viewport = list->viewport()->rect();
        for (int row = 0; row < list->count(); ++row)
            QVERIFY2(viewport.contains(list->visualItemRect(list->item(row))), qPrintable(list->item(row)->text()));
    }

    // The main window carries the program icon.
    void programIcon()
    {
        auto* window = WindowRegistry::instance().load<Frm_Meniu_Principal>("Frm_Meniu_Principal");
        const QIcon icon = ui::ProgramIcon::get();
        QVERIFY(!icon.isNull());
        // Equal cache keys mean that the window holds the very same icon data, not just one that
        // looks alike.
        QCOMPARE(window->windowIcon().cacheKey(), icon.cacheKey());
        for (const QSize size : {QSize(16, 16), QSize(32, 32), QSize(256, 256)})
            QVERIFY(icon.availableSizes().contains(size));
        // A drawn mark: an opaque tile with the white letter on it.
        const QImage small = icon.pixmap(QSize(32, 32)).toImage();
        QCOMPARE(QColor(small.pixel(16, 10)), QColor(Qt::white));
        const QColor tile = QColor::fromRgba(small.pixel(6, 28));
        // The sampled corner must be fully opaque and clearly blue, with more than twice as much
        // blue as red.
        QVERIFY(tile.alpha() == 255 && tile.blue() > 2 * tile.red());
    }

    // Exit from the menu or the close box: the other windows run their close work (newest
    // first), the common connection is closed, the program ends; all of it once.
    void exitRunsTheOtherWindowsCloseWork_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("Iesire") << true;
        QTest::newRow("close box") << false;
    }
    void exitRunsTheOtherWindowsCloseWork()
    {
        QFETCH(bool, fromMenu);
        auto& registry = WindowRegistry::instance();
        int ends = 0;
        // Counts the endings instead of letting the program quit, which would end the test run
        // too.
        ProgramExit::installEndHandler([&ends] { ++ends; });
        AppState& state = AppState::instance();
        state.CommonConnection = db::openLocalFile(m_data.filePath("comun.sqlite"), true);
        QVERIFY(state.CommonConnection.isOpen());

        QPointer<Frm_Meniu_Principal> window = registry.load<Frm_Meniu_Principal>("Frm_Meniu_Principal");
        window->show();
        // Opened in this order, the windows must close in the reverse one: Frm_Intrari first, then
        // Frm_Lista_Intrari.
        for (const char* name : {"Frm_Lista_Intrari", "Frm_Intrari"}) {
            auto* other = new RecordingWindow(QString::fromLatin1(name));
            registry.adopt(other);
            other->show();
        }

        if (fromMenu)
            window->findChild<QAction*>("Iesire")->trigger();
        else
            window->close();
        QCOMPARE(closedLog(), (QStringList{"Frm_Intrari", "Frm_Lista_Intrari"}));
        QVERIFY(!state.CommonConnection.isValid());
        QCOMPARE(ends, 1);
        // Both outcomes are allowed at this point, since the window may be hidden now and deleted
        // later by a posted event.
        QVERIFY(!window || !window->isVisible());

        // A second request to exit while the window still exists must not end the program again.
        if (window)
            window->exitProgram();
        QCOMPARE(ends, 1);
        // Deferred deletions normally wait for an event loop, and none runs here, so they are
        // delivered by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
    }

    // A window that refuses to close (its user kept unsaved work) stops the exit: the main
    // window, the refusing window and the common connection stay; a later exit goes through.
    void refusedCloseStopsTheExit_data() { exitRunsTheOtherWindowsCloseWork_data(); }
    void refusedCloseStopsTheExit()
    {
        QFETCH(bool, fromMenu);
        auto& registry = WindowRegistry::instance();
        int ends = 0;
        ProgramExit::installEndHandler([&ends] { ++ends; });
        AppState& state = AppState::instance();
        state.CommonConnection = db::openLocalFile(m_data.filePath("comun.sqlite"), true);

        QPointer<Frm_Meniu_Principal> window = registry.load<Frm_Meniu_Principal>("Frm_Meniu_Principal");
        window->show();
        // The second argument makes this window refuse to close.
        QPointer<RecordingWindow> editor = new RecordingWindow(QStringLiteral("Frm_Intrari"), true);
        registry.adopt(editor);
        editor->show();

        if (fromMenu)
            window->findChild<QAction*>("Iesire")->trigger();
        else
            window->close();
        QCOMPARE(ends, 0);
        QVERIFY(window && window->isVisible());
        QVERIFY(editor && editor->isVisible());
        QVERIFY(state.CommonConnection.isOpen());

        // Asking again changes nothing, so the window is then deleted directly. After that nothing
        // refuses, and the next exit must go through, which shows that the stopped attempt left no
        // mark that blocks later ones.
        registry.unload(QStringLiteral("Frm_Intrari")); // still refuses
        delete editor;
        window->exitProgram();
        QCOMPARE(ends, 1);
        QVERIFY(!state.CommonConnection.isValid());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void menuColours_data()
    {
        QTest::addColumn<quint32>("stored");
        QTest::addColumn<QColor>("shown");
        // The stored value has blue in its high byte and red in its low one: 0x00C0FFFF gives red
        // 255, green 255, blue 192. In the next two rows the top bit marks an index of a system
        // colour, and an index without a match gives black.
        QTest::newRow("plain") << quint32(0x00C0FFFF) << QColor(255, 255, 192);
        QTest::newRow("system menu colour") << quint32(0x80000004) << QApplication::palette().color(QPalette::Window);
        QTest::newRow("system colour without a match") << quint32(0x800000FF) << QColor(0, 0, 0);
    }
    void menuColours()
    {
        QFETCH(quint32, stored);
        QFETCH(QColor, shown);
        QCOMPARE(OleColorToRgb(stored), shown);
        // The window is built with another stored value and the wanted one is set afterwards, so
        // recolourMenus() has to read AppState again. For the first row the style sheet must then
        // contain #ffffc0 for both the bar and its menus.
        AppState::instance().MenuBackColor = 0;
        Frm_Meniu_Principal window;
        AppState::instance().MenuBackColor = stored;
        window.recolourMenus();
        QVERIFY(window.menuBar()->styleSheet().contains("QMenu { background-color: " + shown.name() + "; }"));
        QVERIFY(window.menuBar()->styleSheet().startsWith("QMenuBar { background-color: " + shown.name()));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
