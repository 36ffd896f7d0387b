#include "zTimer.h"

#include "plat/clock.h"

std::uint32_t zTimer::getCurTime() {
    return plat::tickCount();
}
