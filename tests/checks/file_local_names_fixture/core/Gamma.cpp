namespace tarvix {

static int counter()
{
    return 1;
}

namespace {

Q_LOGGING_CATEGORY(lcGamma, "tarvix.gamma")

} // namespace

} // namespace tarvix
