namespace tarvix {

namespace {

void helper()
{
}

struct Row {
};

} // namespace

} // namespace tarvix
