#pragma once
// A sprite scene on the headless backend with the virtual clock: an application with a main
// frame (the window that hears end notices and animator posts), a palette of a few named
// colours, solid and patterned 8-bit pictures, and a way to run idle passes as the loop
// would.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "BmpFixture.h"
#include "plat/headless.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "z8Bit.h"
#include "zApp.h"
#include "zMainFrame.h"
#include "zSprite.h"
#include "zSpriteContext.h"
#include "zString.h"
#include "zTimerManager.h"

// Colour-table indices of every picture and canvas in these tests.
enum Ink : std::uint8_t { Black = 0, Red = 1, Green = 2, Blue = 3, White = 4, Yellow = 5, Key = 6 };

inline const std::vector<std::uint32_t>& inkTable() {
    static const std::vector<std::uint32_t> table = {0x000000, 0xE02020, 0x20C040, 0x2040E0,
                                                     0xFFFFFF, 0xF0D020, 0xFF1EFF, 0x808080};
    return table;
}

// A picture given row by row (top first), one index per pixel.
inline zBitMap* picture(const std::vector<std::vector<std::uint8_t>>& rows) {
    DibInfo info;
    info.width = static_cast<std::int32_t>(rows.front().size());
    info.height = static_cast<std::int32_t>(rows.size());
    info.clrUsed = static_cast<std::int32_t>(inkTable().size());
    return fromBytes(dib(info, quads(inkTable()), rows8(rows), false), false);
}

inline zBitMap* solid(int w, int h, std::uint8_t ink) {
    return picture(std::vector<std::vector<std::uint8_t>>(
        static_cast<std::size_t>(h), std::vector<std::uint8_t>(static_cast<std::size_t>(w), ink)));
}

// The frame records the user messages it hears as "id:wParam:lParam".
struct SceneFrame : zMainFrame {
    explicit SceneFrame(zApp* app)
        : zMainFrame(app, nullptr, zRect(0, 0, 320, 240), 0, zString("Scene"), 0) {
        live().insert(this);
    }
    ~SceneFrame() override { live().erase(this); }
    static std::set<SceneFrame*>& live() {
        static std::set<SceneFrame*> s;
        return s;
    }
    bool onUserMessage(short id, int wParam, long lParam, int& result) override {
        heard.push_back(std::to_string(id) + ":" + std::to_string(wParam) + ":" +
                        std::to_string(lParam));
        result = 0;
        if (onUser)
            onUser(id, wParam, lParam);
        return true;
    }
    // A window that shows a scene repaints it when asked, as the sprite control does.
    bool onPaint() override {
        if (!shows)
            return false;
        bool erase = false;
        zRect area;
        zGraphics* g = beginPaint(erase, area);
        area -= shows->getOrigin();
        area += shows->getBoundsOrigin();
        shows->update(g, area);
        endPaint();
        return true;
    }
    std::vector<std::string> heard;
    std::function<void(int, int, long)> onUser;
    zSpriteContext* shows = nullptr;
};

class SceneTest : public testing::Test {
protected:
    void SetUp() override {
        backend.setScreen(plat::ScreenInfo{640, 480, plat::Rect{0, 0, 640, 480}, 32});
        plat::installBackend(&backend);
        plat::resetQueue();
        frame = new SceneFrame(&app);
    }
    void TearDown() override {
        while (!SceneFrame::live().empty())
            delete *SceneFrame::live().begin();
        zTimerManager::instance().shutdown();
        plat::resetQueue();
        plat::resetWindows();
        plat::installBackend(nullptr);
    }

    // Delivers what waits (posted messages, due timers) without blocking.
    void pump() {
        plat::Message m;
        while (plat::peekMessage(m, plat::Peek::Remove)) {
            plat::translateMessage(m);
            plat::dispatchMessage(m);
        }
    }
    // Moves the clock on, delivers what fell due and runs one idle pass, as the loop does.
    void after(std::uint32_t ms) {
        backend.advance(ms);
        pump();
        app.processIdle(0);
        pump();
    }
    // A windowless canvas of the given size in black, and a context over it.
    zSpriteContext* canvasContext(int w, int h) {
        Held canvas(solid(w, h, Black));
        return new zSpriteContext(canvas.get());
    }
    static int inkAt(zSpriteContext* c, int x, int y) {
        Held b(c->getBitMap());
        return index8(b.get(), x, y);
    }

    plat::HeadlessBackend backend{plat::HeadlessBackend::ClockMode::Virtual, 10000};
    zApp app{zString("Sprites")};
    SceneFrame* frame = nullptr;
};

// Deletes a context (and so the sprites left in it) at the end of a test.
struct ContextHolder {
    explicit ContextHolder(zSpriteContext* c) : context(c) {}
    ~ContextHolder() { delete context; }
    ContextHolder(const ContextHolder&) = delete;
    ContextHolder& operator=(const ContextHolder&) = delete;
    zSpriteContext* operator->() const { return context; }
    zSpriteContext* get() const { return context; }
    zSpriteContext* context;
};
