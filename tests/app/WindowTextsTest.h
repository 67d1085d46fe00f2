#pragma once

#include "WindowTexts.h"

namespace tarvix::test::windowtexts {

// One subsystem's windows, each in each of its looks, show the whole text of every label,
// button and grid column they show, and their disabled boxes look disabled; the windows of the
// registers, reports, declarations, stock, invoices and take-over show the user's words only
// (wordFaults). Each subsystem's
// test program is this test on its part of the windows (WindowTexts.h).
class WindowTextsTest : public QObject {
    Q_OBJECT

protected:
    explicit WindowTextsTest(const char* part) : m_part(part), m_test(part) {}
    // What a test with more windows puts away after each row.
    virtual void cleanupMore() {}

    const char* m_part;

private slots:
    void initTestCase() { app::registerAllWindows(WindowRegistry::instance()); }
    void cleanup()
    {
        m_test.cleanup();
        cleanupMore();
    }

    void textsFitAndDisabledBoxesLookDisabled_data() { addWindowRows(m_part); }
    void textsFitAndDisabledBoxesLookDisabled() { m_test.check(); }

private:
    PartTest m_test;
};

// The same, and the part's firm windows opened on the fixture's documents (FirmPartTest).
class FirmWindowTextsTest : public WindowTextsTest {
    Q_OBJECT

protected:
    explicit FirmWindowTextsTest(const char* part) : WindowTextsTest(part), m_firmTest(part) {}
    void cleanupMore() override { m_firmTest.cleanup(); }

private slots:
    void firmWindowsShowWholeTexts_data() { addFirmWindowRows(m_part); }
    void firmWindowsShowWholeTexts() { m_firmTest.check(); }

private:
    FirmPartTest m_firmTest;
};

} // namespace tarvix::test::windowtexts
