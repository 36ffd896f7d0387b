#include "IdleCost.h"

#include <sys/resource.h>

#include <cstdio>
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
    // The scheduler's own account of this thread: nanoseconds on a processor, nanoseconds
    // waiting for one, time slices.
    double runnable = 0;
    if (std::FILE* f = std::fopen("/proc/thread-self/schedstat", "r")) {
        unsigned long long onCpu = 0, waiting = 0;
        if (std::fscanf(f, "%llu %llu", &onCpu, &waiting) == 2)
            runnable = static_cast<double>(onCpu + waiting) / 1e6;
        std::fclose(f);
    }
    return Sample{ms(wall), ms(cpu), runnable, self.ru_nvcsw};
}

} // namespace idle_cost_detail
