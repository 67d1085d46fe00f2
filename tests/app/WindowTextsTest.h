#pragma once

#include "WindowTexts.h"

namespace tarvix::test::windowtexts {

// One subsystem's windows, each in each of its looks, show the whole text of every label,
// button and grid column they show, and their disabled boxes look disabled; the windows of the
// registers, reports, declarations, stock, invoices and take-over show the user's words only
// (wordFaults). Each subsystem's
// test program is this test on its subsystem of the windows (WindowTexts.h).
class WindowTextsTest : public QObject {
    Q_OBJECT

protected:
    explicit WindowTextsTest(const char* subsystem) : m_subsystem(subsystem), m_test(subsystem) {}
    // What a test with more windows puts away after each row.
    virtual void cleanupMore() {}

    const char* m_subsystem;

private slots:
    void initTestCase() { app::registerAllWindows(WindowRegistry::instance()); }
    void cleanup()
    {
        m_test.cleanup();
        cleanupMore();
    }

    void textsFitAndDisabledBoxesLookDisabled_data() { addWindowRows(m_subsystem); }
    void textsFitAndDisabledBoxesLookDisabled() { m_test.check(); }

private:
    SubsystemTest m_test;
};

// The same, and the subsystem's firm windows opened on the fixture's documents (FirmSubsystemTest).
class FirmWindowTextsTest : public WindowTextsTest {
    Q_OBJECT

protected:
    explicit FirmWindowTextsTest(const char* subsystem) : WindowTextsTest(subsystem), m_firmTest(subsystem) {}
    void cleanupMore() override { m_firmTest.cleanup(); }

private slots:
    void firmWindowsShowWholeTexts_data() { addFirmWindowRows(m_subsystem); }
    void firmWindowsShowWholeTexts() { m_firmTest.check(); }

private:
    FirmSubsystemTest m_firmTest;
};

} // namespace tarvix::test::windowtexts
