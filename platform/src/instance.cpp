/*
 * Lets one running program hold a name, and lets a later start ask the holder to come forward. The
 * constructor turns the name into a lock file and a socket path in a per-user folder; whoever gets
 * the lock also binds the socket and runs a listener thread on it. A claim that finds the lock
 * taken has the same socket path, so askHolderToActivate can connect and send one fixed request,
 * which the holder's listener posts as a message to the program's queue. The lock alone decides
 * who holds the name; the socket only carries the request.
 */
#include "plat/instance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include "plat/queue.h"

namespace plat {

namespace {

constexpr char kRequest[] = "activate\n";

// Makes a plain file name: "My Game (2)" becomes "my-game-2", with each run of other characters
// turned into one dash and none at the ends. Names that differ only in case or punctuation share a
// stem, and so a lock.
std::string stemOf(const std::string& name) {
    std::string stem;
    for (char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            stem += c;
        else if (c >= 'A' && c <= 'Z')
            stem += static_cast<char>(c - 'A' + 'a');
        else if (!stem.empty() && stem.back() != '-')
            stem += '-';
    }
    while (!stem.empty() && stem.back() == '-')
        stem.pop_back();
    return stem.empty() ? std::string("program") : stem;
}

bool absolute(const char* dir) {
    return dir && dir[0] == '/';
}

void makeFolder(const std::string& path) {
    // Each level in turn; the last is private to the user.
    for (std::size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/')
            ::mkdir(path.substr(0, i).c_str(), 0700);
}

// The path must leave room for its terminating zero. A longer one is refused, since cutting it
// short would name a different socket.
bool socketAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

std::string InstanceClaim::folder() {
    if (const char* dir = std::getenv("TAVRIN_CONFIG_DIR"); dir && dir[0])
        return dir;
    // The XDG variables count only when absolute; a relative value is passed over and the next
    // choice is tried.
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); absolute(run))
        return run;
    if (const char* data = std::getenv("XDG_DATA_HOME"); absolute(data))
        return std::string(data) + "/tavrin-slots";
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : "/tmp") + "/.local/share/tavrin-slots";
}

InstanceClaim::InstanceClaim(const std::string& name) {
    const std::string dir = folder();
    makeFolder(dir);
    const std::string stem = dir + "/" + stemOf(name);
    lockPath_ = stem + ".lock";
    socketPath_ = stem + ".sock";

    // The lock lasts as long as this descriptor is open, and the kernel drops it when the process
    // dies. O_CLOEXEC keeps a program started from here from inheriting it and holding the name
    // on.
    int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return; // nowhere to keep a lock: this program runs unguarded
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        other_ = errno == EWOULDBLOCK;
        return;
    }
    lockFd_ = fd;

    // The socket of a game that died is still there: the lock says it is nobody's now.
    ::unlink(socketPath_.c_str());
    sockaddr_un address;
    // From here on a failure gives up only the listener; the lock is already held and the name
    // stays claimed.
    if (!socketAddress(socketPath_, address))
        return;
    int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return;
    // The mode is set before listen, so no connection is accepted while wider permissions are in
    // force.
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(socketPath_.c_str(), 0600) != 0 || ::listen(s, 4) != 0) {
        ::close(s);
        return;
    }
    // Set before the thread starts, because listen reads it.
    listenFd_ = s;
    listener_ = std::thread([this] { listen(); });
}

InstanceClaim::~InstanceClaim() {
    if (listenFd_ >= 0) {
        // Wakes the listener's accept, which then fails and ends the thread.
        ::shutdown(listenFd_, SHUT_RDWR);
        // Joined before the descriptor closes, or the thread could call accept on a number already
        // reused. The socket file is also removed before the lock is let go; later it might be the
        // next holder's.
        if (listener_.joinable())
            listener_.join();
        ::close(listenFd_);
        ::unlink(socketPath_.c_str());
    }
    // The lock file stays: removing it could let a program that opened it just now lock a
    // file nobody else can find.
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

void InstanceClaim::listen() {
    for (;;) {
        int c = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) {
            // These concern a single call or caller, so the loop goes on; other errors, such as
            // the one after shutdown, end the thread.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        // A caller that connects and says nothing holds the listener at most a second.
        timeval limit{1, 0};
        ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        char buffer[sizeof kRequest] = {};
        std::size_t got = 0;
        // A stream may deliver the 9 bytes in pieces, so they are gathered until complete, closed
        // or timed out.
        while (got < sizeof kRequest - 1) {
            ssize_t n = ::read(c, buffer + got, sizeof kRequest - 1 - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        ::close(c);
        if (got == sizeof kRequest - 1 && std::memcmp(buffer, kRequest, got) == 0)
            postMessage(nullptr, Msg::ActivateInstance, 0, 0);
    }
}

// True means the whole request was handed to the socket, not that the holder has acted on it.
bool InstanceClaim::askHolderToActivate() const {
    sockaddr_un address;
    if (!socketAddress(socketPath_, address))
        return false;
    int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    bool sent = false;
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::size_t n = sizeof kRequest - 1;
        // MSG_NOSIGNAL turns a holder that has just gone into an error return; without it SIGPIPE
        // could end this program.
        sent = ::send(s, kRequest, n, MSG_NOSIGNAL) == static_cast<ssize_t>(n);
    }
    ::close(s);
    return sent;
}

} // namespace plat
