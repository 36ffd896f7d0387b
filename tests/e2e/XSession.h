#pragma once
// A private X display for one test: its own Xvfb on a free display number, ended with the
// test, and the outside tools (xdotool, import) run against it.
#include <string>
#include <vector>

class XSession {
public:
    // Starts Xvfb with one screen of width x height; ready() tells whether it came up.
    XSession(int width, int height);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool ready() const { return display_ >= 0; }
    const std::string& why() const { return why_; }
    std::string name() const { return ":" + std::to_string(display_); }

    // Runs a program with this display; answers its exit status and its standard output.
    int run(const std::vector<std::string>& argv, std::string* output = nullptr) const;
    // Starts a program with this display and leaves it running; answers its process id.
    int spawn(const std::vector<std::string>& argv) const;
    static void stop(int pid);

    // The id of the top-level window titled exactly title, waiting for it to appear; 0 when
    // none does.
    unsigned long findWindow(const std::string& title) const;
    // Asks the window to close, as a window manager's close button does.
    bool requestClose(unsigned long window) const;
    // Maps a plain window over the whole screen, as another program's window in front of the
    // game would be; it stays until the session ends. Answers its id, 0 when it cannot.
    unsigned long openCover();
    // Whether top-level window upper is stacked above top-level window lower.
    bool stackedAbove(unsigned long upper, unsigned long lower) const;

private:
    int pid_ = -1;
    int display_ = -1;
    std::string why_;
    std::string oldDisplay_;
    bool hadDisplay_ = false;
    void* coverDisplay_ = nullptr; // the cover's connection, which its window lives with
};
