/*
 * Checks the window registry (loading by name, handing over requests, closing) and then the look
 * of buttons, border shades, colour and unit conversions, text selection and the progress window.
 * The registry and the closed log are shared by the whole program: init() empties the log and
 * cleanup() closes the windows. Factories and wiring outlive closeAll(), so a test that reuses a
 * name or captures its own locals has to take them back itself. Windows report their close work in
 * the closed log, which is how the tests see the closing order.
 */
#include "support/RecordingWindow.h"
#include "widgets/CommandButton.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ProgressWindow.h"
#include "widgets/RaisedBorder.h"
#include "widgets/SelectAllText.h"
#include "widgets/VbColor.h"
#include "widgets/WindowRegistry.h"

#include <QCloseEvent>
#include <QImage>
#include <QLineEdit>
#include <QTest>

using namespace tarvix::ui;
using tarvix::test::closedLog;
using tarvix::test::RecordingWindow;

namespace {

// The request type carries the name of its window, so a caller can open the window without naming
// its class. Being static, `window` takes no part in brace initialization: CodeRequest{"85"} sets
// `code`.
struct CodeRequest {
    static constexpr char window[] = "Frm_Cod";
    QString code;
};

// Takes a code; an empty code is refused.
class CodeWindow : public RecordingWindow {
public:
    using Request = CodeRequest;
    // The name comes from the request type, so the window and the requests meant for it cannot end
    // up under different names.
    CodeWindow() : RecordingWindow(windowNameOf<Request>()) {}
    // The code is noted before the answer is given, so a refused request is recorded as well.
    // Returning false makes the registry close the window.
    bool apply(const Request& request)
    {
        codes << request.code;
        return !request.code.isEmpty();
    }
    QStringList codes;
};

} // namespace

class TestWindowKit : public QObject {
    Q_OBJECT

private slots:
    // Emptied here and not in cleanup(), because closing the windows there writes to the log
    // again.
    void init() { closedLog().clear(); }
    void cleanup() { WindowRegistry::instance().closeAll(); }

    void loadIsSingleInstance()
    {
        auto& reg = WindowRegistry::instance();
        // Static because the factory stays registered after this test returns; a captured local
        // would be gone by then.
        static int made = 0;
        reg.registerFactory(QStringLiteral("Frm_Test"), [] {
            ++made;
            return new RecordingWindow(QStringLiteral("Frm_Test"));
        });
        QWidget* first = reg.load(QStringLiteral("Frm_Test"));
        QVERIFY(first && !first->isVisible()); // loaded without being shown
        // Names match regardless of case, so this finds the loaded window and does not run the
        // factory again.
        QCOMPARE(reg.load(QStringLiteral("FRM_TEST")), first);
        QCOMPARE(made, 1);
        QVERIFY(reg.load(QStringLiteral("Frm_Necunoscut")) == nullptr);
    }

    // A request opens the window it names, loaded once, and reaches it each time; a refused
    // request leaves no window.
    void openHandsTheRequestToItsWindow()
    {
        auto& reg = WindowRegistry::instance();
        // This relies on no earlier test leaving "Frm_Cod" registered. With no window for the
        // request, open() gives back null.
        QVERIFY(!reg.canOpen<CodeRequest>());
        QVERIFY(!reg.open(CodeRequest{QStringLiteral("85")}));
        // The factory holds a reference to this local, so it must be replaced or removed before
        // the test returns.
        int made = 0;
        reg.registerWindow<CodeWindow>([&made] {
            ++made;
            return new CodeWindow;
        });
        QVERIFY(reg.canOpen<CodeRequest>());
        auto* window = dynamic_cast<CodeWindow*>(reg.open(CodeRequest{QStringLiteral("85")}));
        QVERIFY(window && window->isVisible());
        // load() on a window already loaded still applies the request, hence both codes in one
        // window and a single run of the factory.
        QCOMPARE(reg.load(CodeRequest{QStringLiteral("8517")}), window);
        QCOMPARE(window->codes, (QStringList{"85", "8517"}));
        QCOMPARE(made, 1);

        // The refusal closes the window even though it was already open with two accepted codes.
        // `window` must not be used from here on.
        QVERIFY(!reg.open(CodeRequest{QString()}));
        QCOMPARE(closedLog(), QStringList{"Frm_Cod"});
        QVERIFY(!reg.isLoaded(QStringLiteral("Frm_Cod")));

        // A window registered by name alone does not take the request.
        reg.registerFactory(QStringLiteral("Frm_Cod"), [] { return new RecordingWindow(QStringLiteral("Frm_Cod")); });
        // Registering the same name again replaced the class registration, and with it the link
        // between request and window.
        QVERIFY(!reg.canOpen<CodeRequest>());
        QVERIFY(!reg.load(CodeRequest{QStringLiteral("85")}));
        QVERIFY(!reg.isLoaded(QStringLiteral("Frm_Cod")));
        // Leaves the name free for the tests that follow.
        reg.removeFactory(QStringLiteral("Frm_Cod"));
    }

    // The wiring of a window class reaches every window of that class the registry loads.
    void wiringReachesEveryLoadedWindowOfItsClass()
    {
        auto& reg = WindowRegistry::instance();
        // Without a factory argument the registry builds the CodeWindow itself.
        reg.registerWindow<CodeWindow>();
        reg.registerFactory(QStringLiteral("Frm_Altul"), [] { return new RecordingWindow(QStringLiteral("Frm_Altul")); });
        QStringList wired;
        // The match is by class, not by name: "Frm_Altul" is a plain RecordingWindow, the base of
        // CodeWindow, and must not be wired.
        reg.whenLoaded<CodeWindow>([&wired](CodeWindow& w) { wired << w.objectName(); });
        reg.load(QStringLiteral("Frm_Altul"));
        reg.open(CodeRequest{QStringLiteral("85")});
        reg.closeAll();
        // After closeAll() this is a new window, so the wiring runs a second time and the name is
        // logged twice.
        reg.open(CodeRequest{QStringLiteral("85")});
        QCOMPARE(wired, (QStringList{"Frm_Cod", "Frm_Cod"}));
        // A null function takes the wiring back. It has to go before the test ends because it
        // refers to the local `wired`; the count staying at 2 shows that it is gone.
        reg.whenLoaded<CodeWindow>(nullptr);
        reg.closeAll();
        reg.open(CodeRequest{QStringLiteral("85")});
        QCOMPARE(wired.size(), 2);
        reg.removeFactory(QStringLiteral("Frm_Cod"));
        reg.removeFactory(QStringLiteral("Frm_Altul"));
    }

    void closeOtherFormsKeepsNamedWindows()
    {
        auto& reg = WindowRegistry::instance();
        QStringList& closed = closedLog();
        // "Frm_Ascuns" is adopted but not shown below, to cover a hidden window.
        for (const char* name : {"Frm_Meniu_Principal", "Frm_Lista_Intrari", "Frm_Intrari", "Frm_Ascuns"})
            reg.adopt(new RecordingWindow(QString::fromLatin1(name)));
        reg.find(QStringLiteral("Frm_Meniu_Principal"))->show();
        reg.find(QStringLiteral("Frm_Lista_Intrari"))->show();
        reg.find(QStringLiteral("Frm_Intrari"))->show();
        // The first name is matched regardless of case and keeps the menu; "d" matches none of the
        // windows. The others close in the order they were adopted, unlike closeAll(), which
        // starts with the newest.
        CloseOtherForms(QStringLiteral("FRM_Meniu_Principal"), QStringLiteral("d"));
        // Hidden windows run their close work too.
        QCOMPARE(closed, (QStringList{"Frm_Lista_Intrari", "Frm_Intrari", "Frm_Ascuns"}));
        QCOMPARE(reg.loadedNames(), QStringList{"Frm_Meniu_Principal"});
    }

    void refusedCloseLeavesWindowOpen()
    {
        auto& reg = WindowRegistry::instance();
        QStringList& closed = closedLog();
        // The second argument makes this window refuse to close.
        reg.adopt(new RecordingWindow(QStringLiteral("Frm_Refuza"), true));
        reg.adopt(new RecordingWindow(QStringLiteral("Frm_Lista_Iesiri")));
        reg.adopt(new RecordingWindow(QStringLiteral("Frm_Iesiri")));
        // Two of the three names to keep belong to no loaded window, which does no harm.
        // "Frm_Refuza" is not among them and stays only because it refuses; the refusal does not
        // stop "Frm_Iesiri", adopted later, from being closed.
        CloseOtherFormsKeepThree(QStringLiteral("Frm_Meniu_Principal"), QStringLiteral("Frm_Lista_Iesiri"),
                                 QStringLiteral("Frm_Inchide_Livrare"));
        QCOMPARE(closed, QStringList{"Frm_Iesiri"});
        QCOMPARE(reg.loadedNames(), (QStringList{"Frm_Refuza", "Frm_Lista_Iesiri"}));
        // Tidy up: let the refusing window go.
        delete reg.find(QStringLiteral("Frm_Refuza"));
    }

    void closeAllRunsCloseWorkNewestFirst()
    {
        auto& reg = WindowRegistry::instance();
        QStringList& closed = closedLog();
        reg.adopt(new RecordingWindow(QStringLiteral("A")));
        reg.adopt(new RecordingWindow(QStringLiteral("B")));
        // B was adopted last, so it closes first.
        reg.closeAll();
        QCOMPARE(closed, (QStringList{"B", "A"}));
    }

    void buttonHoverSwapsColoursOnce_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("hovered");
        QTest::newRow("inside") << 5 << true;
        // The button is 100 wide, so its last pixel column is 99; x = 100 still counts as inside
        // and 101 is the first that does not.
        QTest::newRow("right edge counts as inside") << 100 << true;
        QTest::newRow("left of the button") << -1 << false;
        QTest::newRow("right of the button") << 101 << false;
    }
    void buttonHoverSwapsColoursOnce()
    {
        QFETCH(int, x);
        QFETCH(bool, hovered);
        CommandButton button(QStringLiteral("Adauga"));
        button.resize(100, 30);
        ButtonHover(&button, 5, 5);
        ButtonHover(&button, 6, 6); // a second move inside changes nothing
        QVERIFY(button.isHovered());
        // Leaving is reported through the same function: a position outside the button ends the
        // hover.
        ButtonHover(&button, x, 10);
        QCOMPARE(button.isHovered(), hovered);
    }

    // A plain coloured button keeps its own colour and weight under the pointer.
    void plainButtonKeepsItsColour()
    {
        CommandButton button(QStringLiteral("Sterge"));
        button.resize(100, 30);
        // The colour is laid out as 0x00BBGGRR: blue 0x80, green 0x80, red 0xFF, which gives
        // QColor(255, 128, 128). The false asks for normal weight instead of bold.
        button.setPlain(0x008080FF, false);
        const QString look = button.styleSheet();
        ButtonHover(&button, 5, 5);
        QVERIFY(!button.isHovered());
        QCOMPARE(button.styleSheet(), look);
        QCOMPARE(button.backColour(), QColor(255, 128, 128));
        QVERIFY(look.contains(QStringLiteral("font-weight: normal")));
    }

    // A disabled command looks disabled, in the usual colours and in a plain colour alike: as
    // drawn, its text is grey (no black left) and its back paler than the enabled one's.
    void disabledCommandLooksDisabled_data()
    {
        QTest::addColumn<quint32>("plainColour");
        // 0 means that setPlain() is not called, so the button keeps its usual colours.
        QTest::newRow("usual colours") << quint32(0);
        QTest::newRow("plain red") << quint32(0x008080FF);
        QTest::newRow("plain green") << quint32(0x0080FF80);
    }
    void disabledCommandLooksDisabled()
    {
        QFETCH(quint32, plainColour);
        CommandButton button(QStringLiteral("Generare SAD"));
        if (plainColour)
            button.setPlain(plainColour);
        button.resize(120, 30);
        // The darkest pixel inside the border, and the back colour at a corner inside it.
        const auto drawn = [&button] {
            // grab() draws the widget into an image without the window being shown.
            const QImage image = button.grab().toImage();
            // Starts at white and keeps the lowest grey value found. With a size of 120 by 30 the
            // loops cover x 3 to 116 and y 3 to 26, which keeps dark border lines out of the
            // result.
            int darkest = 255;
            for (int y = 3; y < image.height() - 3; ++y)
                for (int x = 3; x < image.width() - 3; ++x)
                    darkest = std::min(darkest, qGray(image.pixel(x, y)));
            return std::pair{darkest, QColor(image.pixel(2, 2))};
        };
        const auto [enabledDarkest, enabledBack] = drawn();
        button.setEnabled(false);
        const auto [disabledDarkest, disabledBack] = drawn();
        // Makes sure that the enabled text really was found as near black; otherwise the check on
        // the disabled text would prove little.
        QVERIFY2(enabledDarkest < 40, qPrintable(QString::number(enabledDarkest)));
        // No pixel may be more than 30 grey levels darker than the disabled text colour, so any
        // black left in the drawing fails here.
        QVERIFY2(disabledDarkest >= qGray(CommandButton::disabledFore().rgb()) - 30,
                 qPrintable(QString::number(disabledDarkest)));
        QVERIFY(disabledBack != enabledBack);
        // A back that is already grey has saturation 0 and cannot lose more; for it, the change
        // checked above is enough.
        QVERIFY(disabledBack.hsvSaturation() < enabledBack.hsvSaturation() || enabledBack.hsvSaturation() == 0);
    }

    // Only a pressed button is reset (unpressed, normal colours); any other is left as it is.
    void resetToggleButtonActsOnlyWhenPressed_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("hoveredAfter");
        QTest::newRow("pressed under the pointer") << true << false << true << true << false;
        // A checked toggle counts as pressed even though the mouse button is not down on it.
        QTest::newRow("checked toggle") << false << true << false << true << false;
        QTest::newRow("hovered, not pressed") << false << false << true << false << true;
        QTest::newRow("idle") << false << false << false << false << false;
    }
    void resetToggleButtonActsOnlyWhenPressed()
    {
        QFETCH(bool, down);
        QFETCH(bool, checked);
        QFETCH(bool, hovered);
        QFETCH(bool, result);
        QFETCH(bool, hoveredAfter);
        CommandButton button(QStringLiteral("Adauga"));
        button.resize(100, 30);
        // setChecked() has no effect on a button that is not checkable, so this has to come first.
        button.setCheckable(checked);
        button.setChecked(checked);
        button.setDown(down);
        if (hovered)
            ButtonHover(&button, 5, 5);
        // Taken after the hover is set up, so a difference later can come only from the reset.
        const QString lookBefore = button.styleSheet();

        QCOMPARE(ResetToggleButton(&button), result);
        // A reset button must be up (true && !true is false); one left alone keeps the state it
        // was given.
        QCOMPARE(button.isDown(), down && !result);
        QCOMPARE(button.isChecked(), checked && !result);
        QCOMPARE(button.isHovered(), hoveredAfter);
        if (!result)
            QCOMPARE(button.styleSheet(), lookBefore);
    }

    void clickRunsCommandOnceAndRestoresLook()
    {
        // init() does not install the script in this class, so the test does it itself: the click
        // handler opens a message box, which has to be answered without a user.
        MessageBox::installScript();
        QWidget window;
        // The window owns the button and deletes it, so the test must not.
        auto* button = new CommandButton(QStringLiteral("Sterge"), &window);
        button->setObjectName(QStringLiteral("CmdSterge"));
        button->resize(100, 30);
        int runs = 0;
        QObject::connect(button, &QPushButton::clicked, [&] {
            ++runs;
            MessageBox::info(QStringLiteral("gata"));
        });
        window.show();
        QTest::mouseMove(button, QPoint(10, 10));
        ButtonHover(button, 10, 10);
        QTest::mouseClick(window.findChild<CommandButton*>(QStringLiteral("CmdSterge")), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(runs, 1);
        QCOMPARE(MessageBox::log().size(), 1);
        // The pointer is still over the button after the click, yet the command ends with the
        // normal look and not the hovered one.
        QVERIFY(!button->isDown());
        QVERIFY(!button->isHovered());
        MessageBox::removeScript();
    }

    void raisedBorderShades_data()
    {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("light");
        QTest::addColumn<QColor>("dark");
        // Each channel moves by 35 and stops at 0 or 255: light is 80+35=115, 0+35=35, 10+35=45;
        // dark is 80-35=45, while 0-35 and 10-35 both stop at 0.
        QTest::newRow("dark red") << QColor(80, 0, 10) << QColor(115, 35, 45) << QColor(45, 0, 0);
        // Here the upper limit applies: 250+35 would be 285 and stops at 255.
        QTest::newRow("clipped") << QColor(250, 10, 0) << QColor(255, 45, 35) << QColor(215, 0, 0);
    }
    void raisedBorderShades()
    {
        QFETCH(QColor, base);
        QFETCH(QColor, light);
        QFETCH(QColor, dark);
        QCOMPARE(RaisedBorder::light(base, 35), light);
        QCOMPARE(RaisedBorder::dark(base, 35), dark);
    }

    void vbColoursAndTwips()
    {
        // Red sits in the lowest byte: 0xFFFFC0 has red 0xC0 = 192, green 0xFF and blue 0xFF.
        QCOMPARE(vbColor(0xFFFFC0), QColor(192, 255, 255));
        QCOMPARE(vbColor(0xFF0000), QColor(0, 0, 255));
        QCOMPARE(toVbColor(QColor(192, 255, 255)), 0xFFFFC0u);
        // 15 twips make a pixel at 96 dpi (1440 / 96), and 8550 / 15 = 570.
        QCOMPARE(twips(8550), 570);
    }

    void selectAllOnFocus()
    {
        QWidget window;
        auto* first = new QLineEdit(QStringLiteral("unu"), &window);
        auto* second = new QLineEdit(QStringLiteral("doi trei"), &window);
        SelectAllTextInChildren(&window);
        window.show();
        // Focus reaches a field only in an active window, so the test waits for that before moving
        // it.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        second->setFocus();
        // Retries while events are processed, because the selection may be made only after the
        // focus event has been handled.
        QTRY_COMPARE(second->selectedText(), QStringLiteral("doi trei"));
    }

    void progressWindowShowsStep()
    {
        ProgressWindow progress;
        progress.show();
        progress.setStep(QStringLiteral("ASTEPATI VA ROG ..... Se incarca datele"), 50);
        // The title bar is looked up by its object name, so renaming it breaks this check.
        QCOMPARE(progress.findChild<QWidget*>(QStringLiteral("Bara_Titlu")) != nullptr, true);
        QCOMPARE(progress.text(), QStringLiteral("ASTEPATI VA ROG ..... Se incarca datele"));
        QCOMPARE(progress.percent(), 50);
        progress.setStep(QStringLiteral("Afisez Datele"), 150);
        // A step above 100 is cut to 100; 150 is not kept.
        QCOMPARE(progress.percent(), 100);
    }
};

// Creates the application object that widgets need before the first test runs.
QTEST_MAIN(TestWindowKit)
#include "tst_windowkit.moc"
