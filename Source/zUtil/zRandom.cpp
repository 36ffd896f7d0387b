#include "zRandom.h"

namespace {

constexpr std::int32_t kModulus = 2147483647; // 2^31 - 1
constexpr std::int32_t kMultiplier = 16807;
// Schrage's decomposition of the modulus, kModulus = kMultiplier x kQuotient + kRemainder, so
// that the product never leaves 32 bits.
constexpr std::int32_t kQuotient = 127773;
constexpr std::int32_t kRemainder = 2836;

// Built at load time, so the clock must already answer during static initialisation (it does:
// the platform clock needs no set-up).
zRandom g_global;

bool g_haveProcessSeed = false;
std::uint32_t g_processSeed = 0;

} // namespace

zRandom::zRandom(std::uint32_t seed) : m_seed(static_cast<std::int32_t>(seed)) {
    if (m_seed % kModulus == 0)
        m_seed = 1;
}

int zRandom::rand(int n) {
    const std::int32_t hi = m_seed / kQuotient;
    const std::int32_t lo = m_seed % kQuotient;
    const std::int32_t t = kMultiplier * lo - kRemainder * hi;
    m_seed = t > 0 ? t : t + kModulus;
    if (n == 0)
        return m_seed;
    return m_seed % n;
}

int zRandom::nextValue(int n) {
    return g_global.rand(n);
}

void zRandom::setProcessSeed(std::uint32_t seed) {
    g_processSeed = seed;
    g_haveProcessSeed = true;
}

std::uint32_t zRandom::startSeed() {
    return g_haveProcessSeed ? g_processSeed : zTimer::getCurTime();
}
