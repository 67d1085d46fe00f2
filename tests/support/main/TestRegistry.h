#pragma once

// Force-included into every test source of a folder's test program: the folder's tests live in
// one program, so each test source registers its test class under its file name instead of
// defining main(). The sources keep the usual QTEST_MAIN / QTEST_GUILESS_MAIN at their end.

#include <QTest>

namespace tarvix::test {

using TestRunner = int (*)(int argc, char** argv);

// Runs the test object's functions through Qt Test. With TARVIX_TEST_PART set to "k/n" and no
// function named on the command line, only part k of n: every n-th test function from the k-th
// on, in declaration order, so that the n parts together run every function once (CTest runs a
// long test as several entries this way; see tests/CMakeLists.txt).
int runTestFunctions(QObject* test, int argc, char** argv);

// Registers a test source's runner under the name of its file (tst_x for tst_x.cpp).
struct RegisteredTest {
    RegisteredTest(const char* sourcePath, TestRunner run);
};

} // namespace tarvix::test

#define TARVIX_TEST_CONCAT2(a, b) a##b
#define TARVIX_TEST_CONCAT(a, b) TARVIX_TEST_CONCAT2(a, b)

// What QTEST_MAIN's main() does, as a runner: the application object of the test's kind, the test
// object, then the test functions.
#define TARVIX_REGISTER_TEST(TestObject, ...)                                                                    \
    namespace {                                                                                                  \
    int TARVIX_TEST_CONCAT(tarvixRun, TestObject)(int argc, char** argv)                                         \
    {                                                                                                            \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                      \
        __VA_ARGS__                                                                                              \
        TestObject tc;                                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                               \
        return tarvix::test::runTestFunctions(&tc, argc, argv);                                                  \
    }                                                                                                            \
    const tarvix::test::RegisteredTest TARVIX_TEST_CONCAT(tarvixRegistered, TestObject)(                          \
        __FILE__, TARVIX_TEST_CONCAT(tarvixRun, TestObject));                                                    \
    }

#undef QTEST_MAIN
#undef QTEST_GUILESS_MAIN
#undef QTEST_APPLESS_MAIN
#define QTEST_MAIN(TestObject) TARVIX_REGISTER_TEST(TestObject, QTEST_MAIN_SETUP())
#define QTEST_GUILESS_MAIN(TestObject) TARVIX_REGISTER_TEST(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define QTEST_APPLESS_MAIN(TestObject) TARVIX_REGISTER_TEST(TestObject)
