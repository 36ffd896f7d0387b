/*
 * Gives window tests a fresh headless screen, a recording window and ways to feed it messages. A
 * test makes probes after SetUp has installed the backend, then sends messages straight to them or
 * pumps the queue, and compares the recorded text. Probes enter a shared set when created and
 * leave it when deleted, so teardown can remove whatever a test left behind. Teardown also
 * restores the window links saved at the start, so one test does not affect the next.
 */
#pragma once
// Windows of the library's base class on the headless backend, with a probe that records the
// event handlers it hears as text.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "plat/format.h"
#include "plat/gdi.h"
#include "plat/headless.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "zApp.h"
#include "zCreateInfo.h"
#include "zString.h"
#include "zWindow.h"
#include "zWindowLinks.h"

// A static inside an inline function is one object for the whole program, so all test sources that
// include this header share the same set.
inline std::set<zWindow*>& liveWindows() {
    static std::set<zWindow*> live;
    return live;
}

inline plat::Window nativeOf(const zWindow* w) {
    return reinterpret_cast<plat::Window>(w->getPeer());
}

inline std::string describe(const zPoint& p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// A top-level popup (no parent) or a child window of the base class, made with new. The
// record holds one line per event handler call.
struct Probe : zWindow {
    explicit Probe(zWindow* parent = nullptr, unsigned long style = 0, int id = 0,
                   zRect bounds = zRect(0, 0, 100, 80))
        : zWindow(parent) {
        zCreateInfo info;
        // Child or popup follows from the parent, so callers pass only the extra style bits.
        info.style = style | (parent ? plat::Style::Child : plat::Style::Popup);
        info.controlId = id;
        info.keepWindowLong = false;
        // The peer is created in this constructor's body, when the members exist and Probe's
        // overrides are in force, so a handler called during creation can already write to the
        // record.
        createPeer(bounds, info);
        liveWindows().insert(this);
    }
    ~Probe() override {
        liveWindows().erase(this);
        ++deletions();
    }
    // The count lives outside the probes so that it can be read after they are gone. It is
    // returned by reference because SetUp sets it back to 0.
    static int& deletions() {
        static int n = 0;
        return n;
    }

    void note(const std::string& line) { record.push_back(line); }

    void onSize(ShowState s, const zSize& c) override {
        note("size " + std::to_string(s) + " " + std::to_string(c.width) + "x" +
             std::to_string(c.height));
    }
    void onMove(const zPoint& p) override { note("move " + describe(p)); }
    bool onPaint() override {
        // Counts the call even when the probe declines to paint; beginPaint runs only when
        // paintsItself is set.
        ++paints;
        if (!paintsItself)
            return false;
        bool erase = false;
        zRect area;
        paintedWith = beginPaint(erase, area);
        paintedArea = area;
        return true;
    }
    bool onActivate(bool active, bool minimized) override {
        // The two flags are written as adjacent digits: "activate 10" means active and not
        // minimized.
        note(std::string("activate ") + (active ? "1" : "0") + (minimized ? "1" : "0"));
        return false;
    }
    bool onActivateApp(bool active) override {
        note(std::string("activateApp ") + (active ? "1" : "0"));
        return false;
    }
    bool onGotFocus(zWindow* previous) override {
        // The other window is kept as a pointer beside the record, since the text line does not
        // say which window it was.
        gotFocusFrom = previous;
        note("gotFocus");
        return false;
    }
    bool onLostFocus(zWindow* next) override {
        lostFocusTo = next;
        note("lostFocus");
        return false;
    }
    bool onDoubleClick(int button, int keys, const zPoint& at) override {
        note("double " + std::to_string(button) + " " + std::to_string(keys) + " " + describe(at));
        // Passes the event on after noting it, so the base class's own treatment of a double click
        // takes place too; the plain button handlers stop at the note.
        return zWindow::onDoubleClick(button, keys, at);
    }
    bool onMouseDown(int button, int keys, const zPoint& at) override {
        note("down " + std::to_string(button) + " " + std::to_string(keys) + " " + describe(at));
        return true;
    }
    bool onMouseUp(int button, int keys, const zPoint& at) override {
        note("up " + std::to_string(button) + " " + std::to_string(keys) + " " + describe(at));
        return true;
    }
    bool onMouseMove(int keys, const zPoint& at) override {
        note("mousemove " + std::to_string(keys) + " " + describe(at));
        return true;
    }
    void onTrackCursor(zWindow* under) override { trackedUnder.push_back(under); }
    bool onChar(int q, int key) override {
        note("char " + std::to_string(q) + " " + std::to_string(key));
        return false;
    }
    bool onCharUp(int q, int key) override {
        note("charUp " + std::to_string(q) + " " + std::to_string(key));
        return false;
    }
    bool onHScroll(int code, zScrollBar* bar, int position) override {
        note("hscroll " + std::to_string(code) + " " + std::to_string(position));
        scrolledWith = bar;
        return true;
    }
    bool onVScroll(int code, zScrollBar* bar, int position) override {
        note("vscroll " + std::to_string(code) + " " + std::to_string(position));
        scrolledWith = bar;
        return true;
    }
    void onDestroy() override { note("destroy"); }
    void onWindowGone() override {
        // Writes to a list owned by the test, which can be read after this probe has been deleted.
        // The pointers in it then serve only for comparison.
        if (goneLog)
            goneLog->push_back(this);
    }
    bool onClose(bool forced) override {
        note(std::string("close ") + (forced ? "1" : "0"));
        // The request is recorded either way; a test sets mayClose to false to refuse it.
        return mayClose;
    }
    bool onCommand(int id, int code) override {
        note("command " + std::to_string(id) + " " + std::to_string(code));
        return commandsHandled;
    }
    bool onUserMessage(short id, int wParam, long, int& result) override {
        note("user " + std::to_string(id));
        // The result depends on the input, so a sender can tell that it came from here: wParam 41
        // gives 42.
        result = wParam + 1;
        return true;
    }

    std::vector<std::string> record;
    std::vector<zWindow*>* goneLog = nullptr;
    std::vector<zWindow*> trackedUnder;
    zWindow* gotFocusFrom = nullptr;
    zWindow* lostFocusTo = nullptr;
    zScrollBar* scrolledWith = nullptr;
    bool mayClose = true;
    bool commandsHandled = false;
    bool paintsItself = false;
    int paints = 0;
    zGraphics* paintedWith = nullptr;
    zRect paintedArea;

    using zWindow::beginPaint;
    using zWindow::createPeer;
    using zWindow::setControlColor;
};

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        backend.setScreen(plat::ScreenInfo{640, 480, plat::Rect{0, 0, 640, 440}, 32});
        plat::installBackend(&backend);
        plat::resetQueue();
        // Taken before the test body can change the links; TearDown puts this copy back once the
        // windows are gone.
        savedLinks = zWindowLinks::get();
        Probe::deletions() = 0;
    }
    void TearDown() override {
        // Top windows first: their children go with them.
        while (!liveWindows().empty()) {
            // Starts from the set anew each time, because one delete may remove several probes
            // from it.
            zWindow* w = *liveWindows().begin();
            // Climbs the whole parent chain and keeps the outermost ancestor still in the set.
            // Deleting a child first, or walking a saved list, could leave pointers to windows
            // already deleted.
            for (zWindow* p = w->getParent(); p; p = p->getParent()) {
                if (liveWindows().count(p))
                    w = p;
            }
            delete w;
        }
        zWindowLinks::get() = savedLinks;
        plat::resetQueue();
        plat::resetWindows();
        // The backend goes last, since the deletions and resets above still work on the platform
        // it serves.
        plat::installBackend(nullptr);
    }
    // Runs everything that waits, as the loop would, without blocking.
    void pump() {
        plat::Message m;
        // Messages posted by a handler while this runs are handled too; the loop ends only when
        // the queue is empty.
        while (plat::peekMessage(m, plat::Peek::Remove)) {
            plat::translateMessage(m);
            plat::dispatchMessage(m);
        }
    }
    static plat::LResult send(zWindow* w, std::uint32_t msg, plat::WParam wp = 0,
                              plat::LParam lp = 0) {
        // Returns the window's answer directly, with no need to pump.
        return plat::sendMessage(nativeOf(w), msg, wp, lp);
    }
    static plat::LParam point(int x, int y) {
        // Packs x into the low 16 bits and y into the high 16, as mouse messages carry them.
        // point(10, 20) gives 0x0014000A; a negative x such as -1 becomes 0xFFFF and does not
        // spill into y.
        return static_cast<plat::LParam>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                                         (static_cast<std::uint32_t>(x) & 0xFFFF));
    }

    plat::HeadlessBackend backend;
    // Constructed with the fixture object, so before SetUp installs the backend.
    zApp app{zString("Test")};
    zWindowLinks savedLinks;
};
