#include "Beta.h"

namespace tarvix {

static int counter = 0;
const int kColumns = 4;

namespace {

using Kind = ColumnKind;

struct Row
{
    QString text;
};

// A file-local helper of another kind: an overload of Alpha.cpp's in one batch.
void helper(const QString& text)
{
    Q_UNUSED(text)
}

} // namespace

QString otherPublicName()
{
    /* a { in a comment */ return {};
}

} // namespace tarvix
