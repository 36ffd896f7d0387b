// When the game's first frames reach an X display: starts a command (the game) and watches its
// window by reading pixels back from the X server every few milliseconds, on the monotonic
// clock from the moment before the command's exec.
//
//   frame_probe [--seconds S] [--key-at-splash] X Y W H -- COMMAND [ARGS...]
//
// X Y W H is a patch of the game's desktop (in the desktop's own pixels, 1280 wide; the window
// shows the desktop scaled to its width). The probe reports, one "name milliseconds" line each:
//   window   the game's window is mapped;
//   splash   the splash shows (the desktop's centre deep red, as the start-up's screen tests see
//            it); with --key-at-splash a key (xdotool) is then sent to close it, as a player
//            does who does not wait for it;
//   settled  the first moment from which the patch is, to within 2% of its pixels, as it is at
//            the end of the watch: the frame that stays, e.g. a cabinet.
// It also says how far the patch's end state is from its first (a patch that never changed is
// an error: nothing was drawn there) and answers 1 when a step was not seen. The command runs
// for S seconds (10 by default), then is killed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kDeskW = 1280;
constexpr int kDeskH = 960;
constexpr double kSettledShare = 0.02;

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The largest viewable top-level window: the game's one window.
Window gameWindow(Display* d, int& width) {
    Window root = 0, parent = 0, *children = nullptr, best = 0;
    unsigned count = 0;
    long bestArea = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
            a.c_class == InputOutput && static_cast<long>(a.width) * a.height > bestArea) {
            bestArea = static_cast<long>(a.width) * a.height;
            best = children[i];
            width = a.width;
        }
    }
    XFree(children);
    return best;
}

// A patch of the window as 0xRRGGBB pixels; empty when it cannot be read (not yet mapped).
std::vector<std::uint32_t> grab(Display* d, Window w, int x, int y, int width, int height) {
    XImage* image = XGetImage(d, w, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    std::vector<std::uint32_t> out;
    if (!image)
        return out;
    out.reserve(static_cast<std::size_t>(width) * height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            out.push_back(static_cast<std::uint32_t>(XGetPixel(image, i, j)) & 0xFFFFFF);
    XDestroyImage(image);
    return out;
}

double differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size() || a.empty())
        return 1.0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return static_cast<double>(n) / static_cast<double>(a.size());
}

bool deepRed(const std::vector<std::uint32_t>& p) {
    if (p.empty())
        return false;
    long r = 0, g = 0, b = 0;
    for (std::uint32_t c : p) {
        r += (c >> 16) & 0xFF;
        g += (c >> 8) & 0xFF;
        b += c & 0xFF;
    }
    const long n = static_cast<long>(p.size());
    return r / n > 110 && g / n < 80 && b / n < 80;
}

int errorsIgnored(Display*, XErrorEvent*) {
    return 0; // a window that goes while it is read is read again next time
}

void sendKey(Window w) {
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string id = std::to_string(w);
        execlp("xdotool", "xdotool", "key", "--window", id.c_str(), "space",
               static_cast<char*>(nullptr));
        _exit(127);
    }
}

struct Shot {
    double ms;
    std::vector<std::uint32_t> pixels;
};

} // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    bool keyAtSplash = false;
    int a = 1;
    for (; a < argc && std::strncmp(argv[a], "--", 2) == 0 && argv[a][2]; ++a) {
        if (std::strcmp(argv[a], "--seconds") == 0 && a + 1 < argc)
            seconds = std::atof(argv[++a]);
        else if (std::strcmp(argv[a], "--key-at-splash") == 0)
            keyAtSplash = true;
        else
            break;
    }
    if (argc - a < 6 || std::strcmp(argv[a + 4], "--") != 0) {
        std::fprintf(stderr,
                     "usage: %s [--seconds S] [--key-at-splash] X Y W H -- COMMAND [ARGS...]\n",
                     argv[0]);
        return 2;
    }
    const int px = std::atoi(argv[a]), py = std::atoi(argv[a + 1]);
    const int pw = std::atoi(argv[a + 2]), ph = std::atoi(argv[a + 3]);
    char** command = argv + a + 5;
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "%s: no X display\n", argv[0]);
        return 2;
    }
    XSetErrorHandler(errorsIgnored);

    const double start = nowMs();
    const pid_t game = fork();
    if (game == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    std::optional<double> mapped, splash;
    std::vector<Shot> shots; // the patch each time it changed
    Window w = 0;
    int width = 0;
    while (nowMs() - start < seconds * 1000) {
        if (!w) {
            w = gameWindow(d, width);
            if (!w) {
                usleep(1000);
                continue;
            }
        }
        const double scale = static_cast<double>(width) / kDeskW;
        const double t = nowMs() - start;
        std::vector<std::uint32_t> patch =
            grab(d, w, static_cast<int>(px * scale), static_cast<int>(py * scale),
                 static_cast<int>(pw * scale), static_cast<int>(ph * scale));
        if (patch.empty()) {
            w = 0;
            continue;
        }
        if (!mapped)
            mapped = t;
        if (!splash) {
            const int c = static_cast<int>(20 * scale);
            if (deepRed(grab(d, w, static_cast<int>(kDeskW / 2 * scale) - c,
                             static_cast<int>(kDeskH / 2 * scale) - c, 2 * c, 2 * c))) {
                splash = t;
                if (keyAtSplash)
                    sendKey(w);
            }
        }
        if (shots.empty() || patch != shots.back().pixels)
            shots.push_back(Shot{t, std::move(patch)});
        usleep(2000);
    }
    kill(game, SIGKILL);
    while (waitpid(-1, nullptr, 0) > 0) {
    }
    XCloseDisplay(d);

    int missing = 0;
    auto line = [&missing](const char* name, std::optional<double> ms) {
        if (ms)
            std::printf("%s %.1f\n", name, *ms);
        else {
            std::printf("%s none\n", name);
            ++missing;
        }
    };
    line("window", mapped);
    line("splash", splash);
    std::optional<double> settled;
    if (shots.size() > 1) {
        const std::vector<std::uint32_t>& last = shots.back().pixels;
        for (std::size_t i = shots.size(); i-- > 0;) {
            if (differing(shots[i].pixels, last) > kSettledShare)
                break;
            settled = shots[i].ms;
        }
        std::printf("changed %.3f of the patch from first to last, in %zu changes\n",
                    differing(shots.front().pixels, last), shots.size() - 1);
    }
    line("settled", settled);
    return missing ? 1 : 0;
}
