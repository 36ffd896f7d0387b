/*
 * Waits for an entry whose name ends in a given suffix to be created in one folder, using a
 * non-blocking inotify descriptor. Both drain and waitFor empty the queue through readEvents, so
 * calling drain first keeps earlier creations from satisfying a later wait. If setup fails, fd_ is
 * -1 and waitFor returns false at once.
 */
#include "CreationWatch.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

CreationWatch::CreationWatch(const std::string& folder) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE) < 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

CreationWatch::~CreationWatch() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool CreationWatch::readEvents(const std::string& suffix) {
    // Holds at least 16 events with the longest names, aligned because they are read in place.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool seen = false;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // An empty queue ends the loop here, with EAGAIN.
        if (n <= 0)
            return seen;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            if (e->len > 0) {
                const std::string name(e->name);
                seen =
                    seen || (name.size() >= suffix.size() &&
                             name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0);
            }
            // Records vary in length: len counts the name with its padding.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
}

void CreationWatch::drain() {
    if (fd_ >= 0)
        readEvents(std::string(1, '\0')); // no name ends with a NUL: this only empties
}

bool CreationWatch::waitFor(const std::string& suffix, std::chrono::milliseconds timeout) {
    if (fd_ < 0)
        return false;
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (readEvents(suffix))
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // Any creation wakes poll, so the loop checks the suffix again with the time left.
        pollfd p{fd_, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(left.count()));
    }
}
