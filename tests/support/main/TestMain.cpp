// main() of a folder's test program: runs the test named by the first argument (the file name of
// its source, e.g. tst_decimal), passing the other arguments to Qt Test.

#include "TestRegistry.h"

#include <cstdio>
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
