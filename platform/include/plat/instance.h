#pragma once
// One running program of a name per user, across processes.
//
// The first program to claim the name holds a lock file and listens on a local socket beside
// it; a later one finds the lock held and may ask the holder, through the socket, to come
// forward. The lock goes with the process that holds it, so the lock of a program that died
// is free again and its left-over socket file is replaced.
//
// The folder: TAVRIN_CONFIG_DIR when set (it moves the player file and the registry too, so
// programs with folders of their own never meet), else $XDG_RUNTIME_DIR, else the data folder
// ($XDG_DATA_HOME/tavrin-slots or ~/.local/share/tavrin-slots).
//
// A request reaches the holder's user-interface thread as the windowless message
// Msg::ActivateInstance, posted by a listening thread that does nothing else.
#include <cstdint>
#include <string>
#include <thread>

namespace plat {

namespace Msg {
inline constexpr std::uint32_t ActivateInstance = 0x0700;
}

class InstanceClaim {
public:
    // Tries to claim name (file names are made of its letters and digits).
    explicit InstanceClaim(const std::string& name);
    // Releases the claim: the listener ends and the socket file goes (the lock file stays).
    ~InstanceClaim();
    InstanceClaim(const InstanceClaim&) = delete;
    InstanceClaim& operator=(const InstanceClaim&) = delete;

    bool held() const { return lockFd_ >= 0; }
    // Another live process holds the claim.
    bool otherRunning() const { return other_; }
    // Asks the holder to come forward; false when it cannot be reached.
    bool askHolderToActivate() const;

    const std::string& lockPath() const { return lockPath_; }
    const std::string& socketPath() const { return socketPath_; }

    // Where the files of name go.
    static std::string folder();

private:
    void listen();

    std::string lockPath_;
    std::string socketPath_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    bool other_ = false;
    std::thread listener_;
};

} // namespace plat
