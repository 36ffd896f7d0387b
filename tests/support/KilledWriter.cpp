/*
 * Forks a child that repeats a write, kills it, and works out from one pipe and the wait status
 * how far it came. killWriterAfter only turns its delay into a sleeping moment; killWriterWhen
 * does the rest. The pipe carries one ready byte, then a four-byte number for each finished write.
 * The parent closes its own write end early, so that its reads end once the child is gone instead
 * of blocking.
 */
#include "KilledWriter.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

KilledWrites killWriterAfter(std::chrono::microseconds delay, const std::function<bool()>& start,
                             const std::function<bool(std::uint32_t n)>& write) {
    return killWriterWhen([delay](pid_t) { std::this_thread::sleep_for(delay); }, start, write);
}

KilledWrites killWriterWhen(const std::function<void(pid_t child)>& moment,
                            const std::function<bool()>& start,
                            const std::function<bool(std::uint32_t n)>& write) {
    KilledWrites out;
    int fds[2];
    if (::pipe(fds) != 0)
        return out;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return out;
    }
    if (child == 0) {
        ::close(fds[0]);
        if (!start())
            ::_exit(3);
        const char ready = 1;
        if (!writeAll(fds[1], &ready, 1))
            ::_exit(4);
        for (std::uint32_t n = 1;; ++n) {
            if (!write(n))
                ::_exit(4);
            // Four bytes at once: a pipe never splits a write this small.
            if (!writeAll(fds[1], &n, sizeof n))
                ::_exit(4);
        }
    }
    ::close(fds[1]);
    out.pid = child;
    char ready = 0;
    ssize_t got;
    // A child whose start failed closes the pipe without sending the ready byte: read gives 0,
    // ready stays false and moment is skipped.
    while ((got = ::read(fds[0], &ready, 1)) < 0 && errno == EINTR) {
    }
    out.ready = got == 1;
    if (out.ready)
        moment(child);
    ::kill(child, SIGKILL);
    // A child that had already exited stays a zombie until waitpid, so the late kill does not
    // disturb its exit status.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    out.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status))
        out.exitCode = WEXITSTATUS(status);
    // Everything the child reported is in the pipe now; the last number counts.
    std::uint32_t n = 0;
    std::size_t filled = 0;
    char buffer[4096];
    for (;;) {
        ssize_t r = ::read(fds[0], buffer, sizeof buffer);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        for (ssize_t i = 0; i < r; ++i) {
            // filled outlives a single read, so a number split between two reads is still joined.
            // After the numbers 1, 2 and 3 (12 bytes) done is 3.
            reinterpret_cast<char*>(&n)[filled++] = buffer[i];
            if (filled == sizeof n) {
                out.done = n;
                filled = 0;
            }
        }
    }
    ::close(fds[0]);
    return out;
}

std::chrono::microseconds timePerWrite(int count,
                                       const std::function<bool(std::uint32_t n)>& write) {
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 1; i <= count; ++i)
        write(static_cast<std::uint32_t>(i));
    const auto spent = std::chrono::steady_clock::now() - begin;
    // A count of 0 divides by 1 instead of by 0.
    return std::chrono::duration_cast<std::chrono::microseconds>(spent / (count > 0 ? count : 1));
}
