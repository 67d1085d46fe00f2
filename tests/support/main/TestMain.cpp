// main() of a folder's test program: runs the test named by the first argument (the file name of
// its source, e.g. tst_decimal), passing the other arguments to Qt Test.

#include "TestRegistry.h"
#include "ScreenGrabs.h"

#include <QByteArray>
#include <QMetaMethod>
#include <QMetaObject>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace tarvix::test {

namespace {

std::map<std::string, TestRunner>& registry()
{
    static std::map<std::string, TestRunner> tests;
    return tests;
}

std::string testName(const char* sourcePath)
{
    std::string name(sourcePath);
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace

namespace {

// The test functions of a Qt Test object as Qt Test finds them: its private slots without
// parameters, but the four it calls around the others and the data functions.
std::vector<std::string> testFunctions(const QObject* test)
{
    static const char* const kSpecial[] = {"initTestCase", "cleanupTestCase", "init", "cleanup"};
    std::vector<std::string> functions;
    const QMetaObject* meta = test->metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private
            || method.parameterCount() != 0)
            continue;
        const std::string name = method.name().toStdString();
        bool special = name.size() > 5 && name.compare(name.size() - 5, 5, "_data") == 0;
        for (const char* s : kSpecial)
            special = special || name == s;
        if (!special)
            functions.push_back(name);
    }
    return functions;
}

// Whether any argument names a test function (an argument that is no option nor an option's value).
bool namesFunctions(int argc, char** argv)
{
    static const char* const kWithValue[] = {"-o", "-maxwarnings", "-eventdelay", "-keydelay", "-mousedelay",
                                             "-platform", "-seed", "-repeat"};
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') {
            for (const char* option : kWithValue)
                if (std::strcmp(argv[i], option) == 0)
                    ++i;
            continue;
        }
        return true;
    }
    return false;
}

} // namespace

int runTestFunctions(QObject* test, int argc, char** argv)
{
    // Read once: a process the test starts (a second workstation) runs what it is told.
    installScreenGrabs();
    const QByteArray part = qgetenv("TARVIX_TEST_PART");
    qunsetenv("TARVIX_TEST_PART");
    int k = 0;
    int n = 0;
    if (part.isEmpty() || namesFunctions(argc, argv))
        return QTest::qExec(test, argc, argv);
    if (std::sscanf(part.constData(), "%d/%d", &k, &n) != 2 || n < 1 || k < 1 || k > n) {
        std::fprintf(stderr, "TARVIX_TEST_PART is k/n with 1 <= k <= n, not %s\n", part.constData());
        return 2;
    }
    const std::vector<std::string> functions = testFunctions(test);
    std::vector<std::string> chosen;
    for (std::size_t i = std::size_t(k - 1); i < functions.size(); i += std::size_t(n))
        chosen.push_back(functions[i]);
    if (chosen.empty()) {
        std::fprintf(stderr, "part %d of %d has no test function (%zu in all)\n", k, n, functions.size());
        return 2;
    }
    std::vector<char*> args(argv, argv + argc);
    for (std::string& name : chosen)
        args.push_back(name.data());
    args.push_back(nullptr);
    return QTest::qExec(test, int(args.size()) - 1, args.data());
}

RegisteredTest::RegisteredTest(const char* sourcePath, TestRunner run)
{
    registry()[testName(sourcePath)] = run;
}

} // namespace tarvix::test

int main(int argc, char** argv)
{
    const auto& tests = tarvix::test::registry();
    const auto found = argc > 1 ? tests.find(argv[1]) : tests.end();
    if (found == tests.end()) {
        std::fprintf(stderr, "usage: %s <test> [Qt Test options]\ntests:", argc > 0 ? argv[0] : "tests");
        for (const auto& [name, run] : tests)
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    // Qt Test sees the program name followed by the options meant for it.
    std::vector<char*> args{argv[0]};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    return found->second(int(args.size()) - 1, args.data());
}
