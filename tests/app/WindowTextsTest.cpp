/*
 * Runs the window text checks for one subsystem, named by the string given to the constructor. The
 * _data slots make the rows from that name, and each row's check and clean-up go to a helper
 * object that lives as long as the test. The firm variant adds a second helper and inherits the
 * first one's slots.
 */
#include "WindowTextsTest.h"

#include "WindowTexts.h"

namespace tarvix::test::windowtexts {

WindowTextsTest::WindowTextsTest(const char* subsystem)
    : m_subsystem(subsystem), m_test(std::make_unique<SubsystemTest>(subsystem))
{
}

// Defaulted here because the header only declares SubsystemTest, and unique_ptr needs the complete
// type to delete it.
WindowTextsTest::~WindowTextsTest() = default;

void WindowTextsTest::initTestCase()
{
    app::registerAllWindows(WindowRegistry::instance());
}

void WindowTextsTest::cleanup()
{
    m_test->cleanup();
    // Virtual, so after each row, whichever check it ran, a firm test clears both helpers, the
    // base's first.
    cleanupMore();
}

void WindowTextsTest::textsFitAndDisabledBoxesLookDisabled_data()
{
    addWindowRows(m_subsystem);
}

void WindowTextsTest::textsFitAndDisabledBoxesLookDisabled()
{
    m_test->check();
}

FirmWindowTextsTest::FirmWindowTextsTest(const char* subsystem)
    : WindowTextsTest(subsystem), m_firmTest(std::make_unique<FirmSubsystemTest>(subsystem))
{
}

FirmWindowTextsTest::~FirmWindowTextsTest() = default;

void FirmWindowTextsTest::cleanupMore()
{
    m_firmTest->cleanup();
}

void FirmWindowTextsTest::firmWindowsShowWholeTexts_data()
{
    addFirmWindowRows(m_subsystem);
}

void FirmWindowTextsTest::firmWindowsShowWholeTexts()
{
    m_firmTest->check();
}

} // namespace tarvix::test::windowtexts

#include "moc_WindowTextsTest.cpp"
