#pragma once

#include <QObject>
#include <memory>

namespace tarvix::test::windowtexts {

class SubsystemTest;
class FirmSubsystemTest;

// One subsystem's windows, each in each of its looks, show the whole text of every label,
// button and grid column they show, and their disabled boxes look disabled; the windows of the
// registers, reports, declarations, stock, invoices and take-over show the user's words only
// (wordFaults). Each subsystem's
// test program is this test on its subsystem of the windows (WindowTexts.h). The checks, which
// see every window, are compiled once (WindowTextsTest.cpp), so that touching a window's header
// rebuilds that one source and not each subsystem's test.
class WindowTextsTest : public QObject {
    Q_OBJECT

protected:
    explicit WindowTextsTest(const char* subsystem);
    ~WindowTextsTest() override;
    // What a test with more windows puts away after each row.
    virtual void cleanupMore() {}

    const char* m_subsystem;

private slots:
    void initTestCase();
    void cleanup();

    void textsFitAndDisabledBoxesLookDisabled_data();
    void textsFitAndDisabledBoxesLookDisabled();

private:
    std::unique_ptr<SubsystemTest> m_test;
};

// The same, and the subsystem's firm windows opened on the fixture's documents (FirmSubsystemTest).
class FirmWindowTextsTest : public WindowTextsTest {
    Q_OBJECT

protected:
    explicit FirmWindowTextsTest(const char* subsystem);
    ~FirmWindowTextsTest() override;
    void cleanupMore() override;

private slots:
    void firmWindowsShowWholeTexts_data();
    void firmWindowsShowWholeTexts();

private:
    std::unique_ptr<FirmSubsystemTest> m_firmTest;
};

} // namespace tarvix::test::windowtexts
