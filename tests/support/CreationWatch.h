#pragma once
// Waits for a file to be created in a folder (inotify): a kill can then be aimed at a write in
// progress, whose temporary has just appeared, instead of at a moment that a busy machine may
// move away from it.
#include <chrono>
#include <string>

class CreationWatch {
public:
    explicit CreationWatch(const std::string& folder);
    ~CreationWatch();
    CreationWatch(const CreationWatch&) = delete;
    CreationWatch& operator=(const CreationWatch&) = delete;

    bool ready() const { return fd_ >= 0; }
    // Forgets what was created so far.
    void drain();
    // True once a file whose name ends with suffix is created; false after timeout.
    bool waitFor(const std::string& suffix, std::chrono::milliseconds timeout);

private:
    // Reads the events waiting; true when one names a file ending with suffix.
    bool readEvents(const std::string& suffix);

    int fd_ = -1;
};
