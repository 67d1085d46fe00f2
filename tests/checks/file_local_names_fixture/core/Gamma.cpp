namespace tarvix {

static int counter()
{
    return 1;
}

namespace {

Q_LOGGING_CATEGORY(lcGamma, "tarvix.gamma")

enum class GammaKind : unsigned char { One, Two };

} // namespace

} // namespace tarvix
