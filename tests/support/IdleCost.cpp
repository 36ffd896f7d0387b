#include "IdleCost.h"

#include <sys/resource.h>

#include <ctime>

namespace idle_cost_detail {

Sample sample() {
    timespec wall{}, cpu{};
    clock_gettime(CLOCK_MONOTONIC, &wall);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    rusage self{};
    getrusage(RUSAGE_THREAD, &self);
    auto ms = [](const timespec& t) {
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    return Sample{ms(wall), ms(cpu), self.ru_nvcsw};
}

} // namespace idle_cost_detail

double spinShare(std::chrono::milliseconds interval) {
    IdleCost spin = measureIdle([&] {
        auto until = std::chrono::steady_clock::now() + interval;
        volatile unsigned long spins = 0;
        while (std::chrono::steady_clock::now() < until)
            spins = spins + 1;
    });
    return spin.share();
}
