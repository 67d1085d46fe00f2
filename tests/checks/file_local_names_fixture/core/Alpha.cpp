#include "Alpha.h"

namespace tarvix {

namespace {

using Kind = ColumnKind;

struct Row {
    int value = 0;
    void helper() {}
};

constexpr int kColumns = 3;

void helper(int value)
{
    const char* open = "{ not a brace";
    if (value > 0) {
        static int counter = 0;
        ++counter;
    }
}

} // namespace

QString publicName()
{
    return QStringLiteral("}");
}

void Shared::helper()
{
}

namespace {

enum class AlphaKind { One, Two };

} // namespace

} // namespace tarvix
