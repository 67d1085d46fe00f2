namespace tarvix {

namespace {

void helper()
{
}

} // namespace

} // namespace tarvix
