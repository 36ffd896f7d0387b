#pragma once
// A writer killed at a chosen moment: a forked child starts (its own start-up), says it is
// ready, then repeats a write, reporting the number of each finished write to the parent
// through a pipe. The parent kills it with SIGKILL a given time after it was ready and learns
// how many writes had finished; the one after them may or may not have reached its file.
//
// The child ends only by the kill, or by _exit when its start or a write fails (exit codes 3
// and 4, or the start's own), so nothing of the parent's test runs twice.
#include <chrono>
#include <cstdint>
#include <functional>
#include <sys/types.h>

struct KilledWrites {
    pid_t pid = -1;         // the child's process id (its temporaries are named after it)
    bool ready = false;     // the child started and began writing
    bool killed = false;    // it ended by the kill, not by a failure of its own
    int exitCode = -1;      // when it ended by itself
    std::uint32_t done = 0; // writes reported finished before the kill
};

// start runs first in the child (false: it ends with 3); write(n) is the n-th write, n = 1, 2,
// ... (false: it ends with 4).
KilledWrites killWriterAfter(std::chrono::microseconds delay, const std::function<bool()>& start,
                             const std::function<bool(std::uint32_t n)>& write);

// The same with the moment of the kill chosen by the parent: moment(child) runs once the child
// is ready and returns when the child is to be killed (e.g. when a file of the child's appears).
KilledWrites killWriterWhen(const std::function<void(pid_t child)>& moment,
                            const std::function<bool()>& start,
                            const std::function<bool(std::uint32_t n)>& write);

// The mean time of one write, measured here over count writes (the same run's reference for
// the kill moments).
std::chrono::microseconds timePerWrite(int count,
                                       const std::function<bool(std::uint32_t n)>& write);
