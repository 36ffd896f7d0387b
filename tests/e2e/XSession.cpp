/*
 * Starts a private Xvfb, points DISPLAY at it and puts the old value back at the end. Tools
 * started through run and spawn inherit that environment, so they reach the same server as the
 * test's own process. Window queries go either through such a tool or through a short-lived Xlib
 * connection; only the cover keeps its connection open. Construction must have succeeded, as
 * ready() tells, before the other calls make sense.
 */
#include "XSession.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

// The system's message bus library keeps a little memory for the life of the process, which
// the windowed backend cannot release; it is not ours to report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

// The pointers lead into argv's strings, so argv must outlive the result unchanged. The closing
// null is what the spawn calls need to find the end.
std::vector<char*> cArgs(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    for (const std::string& a : argv)
        out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

} // namespace

// Each early return leaves display_ at -1, so ready() stays false and why_ holds the reason.
XSession::XSession(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
        why_ = "no pipe";
        return;
    }
    // Xvfb picks a free display number itself and writes it to the descriptor.
    std::vector<std::string> argv = {
        "Xvfb",      "-displayfd", std::to_string(fds[1]),
        "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
        "-nolisten", "tcp"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
    auto args = cArgs(argv);
    pid_t pid;
    int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With our copy of the write end closed, a server that dies early ends the read below at once
    // instead of running out the wait.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        why_ = "Xvfb cannot be started";
        return;
    }
    // Kept before the display number is known, so the destructor also ends a server that never
    // reported one.
    pid_ = pid;
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Waits up to 10 seconds for each byte. "7\n" gives number "7", and name() then answers ":7".
    while (poll(&p, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        why_ = "Xvfb did not report its display";
        return;
    }
    display_ = std::atoi(number.c_str());
    if (const char* d = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        oldDisplay_ = d;
    }
    setenv("DISPLAY", name().c_str(), 1);
    // This is an X session: no other display system is tried. The software renderer, drawing
    // straight into the X window, keeps the tests off any GL driver the machine may have.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
}

XSession::~XSession() {
    // The connection must close while the server still lives: Xlib treats a lost server as a fatal
    // error and ends the process.
    if (coverDisplay_)
        XCloseDisplay(static_cast<Display*>(coverDisplay_));
    if (pid_ > 0)
        stop(pid_);
    if (hadDisplay_)
        setenv("DISPLAY", oldDisplay_.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

void XSession::stop(int pid) {
    kill(pid, SIGTERM);
    int status;
    // Blocks until the process has ended and reaps it, so no zombie is left.
    waitpid(pid, &status, 0);
}

// Answers -1 when the program cannot be started. Otherwise the caller owns the process and has to
// reap it, for which stop serves.
int XSession::spawn(const std::vector<std::string>& argv) const {
    auto args = cArgs(argv);
    pid_t pid;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return -1;
    return pid;
}

int XSession::run(const std::vector<std::string>& argv, std::string* output) const {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipe becomes the child's standard output first; only then can the original descriptors
    // be closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    auto args = cArgs(argv);
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The read loop ends only when no write end is left open, ours included.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    std::string out;
    char buf[512];
    ssize_t n;
    // Read to the end before waiting: a child with more output than the pipe holds would block on
    // writing and never exit.
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (output)
        *output = out;
    // -1 stands both for a program that could not be run and for one ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

unsigned long XSession::findWindow(const std::string& title) const {
    // Up to 50 tries with 100 ms between them, so about 5 seconds plus the tool's own time. The
    // title goes into a regular expression, where special characters act as a pattern. When
    // several windows match, the first id printed is taken.
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::string out;
        if (run({"xdotool", "search", "--name", "^" + title + "$"}, &out) == 0 && !out.empty())
            return std::strtoul(out.c_str(), nullptr, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

bool XSession::requestClose(unsigned long window) const {
    Display* d = XOpenDisplay(name().c_str());
    if (!d)
        return false;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    Status ok = XSendEvent(d, window, False, NoEventMask, &ev);
    XSync(d, False);
    XCloseDisplay(d);
    // True means the request was sent, not that the window has closed or will.
    return ok != 0;
}

unsigned long XSession::openCover() {
    // The server destroys a client's windows when its connection closes, so this one is kept for
    // the destructor; a second call reuses it.
    if (!coverDisplay_)
        coverDisplay_ = XOpenDisplay(name().c_str());
    auto* d = static_cast<Display*>(coverDisplay_);
    if (!d)
        return 0;
    const int screen = DefaultScreen(d);
    Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, DisplayWidth(d, screen),
                                   DisplayHeight(d, screen), 0, BlackPixel(d, screen),
                                   WhitePixel(d, screen));
    XMapRaised(d, w);
    XSync(d, False);
    return w;
}

bool XSession::stackedAbove(unsigned long upper, unsigned long lower) const {
    Display* d = XOpenDisplay(name().c_str());
    if (!d)
        return false;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // -1 marks a window that is not a direct child of the root, and the answer is then false. With
    // children {5, 9, 7}, 7 is above 9 because index 2 exceeds 1.
    int upperAt = -1, lowerAt = -1;
    // The root's children come bottom first.
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            if (children[i] == upper)
                upperAt = static_cast<int>(i);
            if (children[i] == lower)
                lowerAt = static_cast<int>(i);
        }
        XFree(children);
    }
    XCloseDisplay(d);
    return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
}
