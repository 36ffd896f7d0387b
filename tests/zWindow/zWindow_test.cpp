#include <gtest/gtest.h>

#include <vector>

#include "plat/headless.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "zApp.h"
#include "zAppListener.h"
#include "zMainFrame.h"
#include "zString.h"
#include "zWindow.h"

namespace {

struct Probe : zWindow {
    explicit Probe(bool* deleted = nullptr) : zWindow(nullptr), deleted(deleted)
    {
        createPeer(zString(), nullptr);
    }
    ~Probe() override
    {
        if (deleted)
            *deleted = true;
    }
    bool onUserMessage(short id, int wParam, long, int& result) override
    {
        ids.push_back(id);
        result = wParam + 1;
        return true;
    }
    void onDestroy() override { ++destroys; }
    plat::Window handle() const { return reinterpret_cast<plat::Window>(getPeer()); }
    std::vector<int> ids;
    int destroys = 0;
    bool* deleted;
};

class Window : public testing::Test {
protected:
    void SetUp() override
    {
        plat::installBackend(&backend);
        plat::resetQueue();
    }
    void TearDown() override
    {
        plat::resetQueue();
        plat::installBackend(nullptr);
    }
    void pump()
    {
        plat::Message m;
        while (plat::peekMessage(m, plat::Peek::Remove))
            plat::dispatchMessage(m);
    }
    plat::HeadlessBackend backend;
    zApp app{zString("Win")};
};

TEST_F(Window, UserMessagesUpTo0x2FFFReachTheHandlerAndLargerIdsAreRefused)
{
    auto* w = new Probe;
    EXPECT_EQ(w->sendUserMessage(0x2FFF, 4, 0), 5);
    EXPECT_EQ(w->sendUserMessage(0x3000, 4, 0), -1);
    w->postUserMessage(0, 0, 0);
    w->postUserMessage(0x3000, 0, 0);
    plat::Message m;
    ASSERT_TRUE(plat::peekMessage(m, plat::Peek::Remove));
    EXPECT_EQ(m.message, 0x8000u);
    EXPECT_FALSE(plat::peekMessage(m, plat::Peek::Remove));
    plat::dispatchMessage(m);
    EXPECT_EQ(w->ids, (std::vector<int>{0x2FFF, 0}));
    delete w;
}

TEST_F(Window, DestroyIsDeferredAndTheObjectGoesWithItsWindow)
{
    bool deleted = false;
    auto* w = new Probe(&deleted);
    plat::Window h = w->handle();
    w->destroy();
    w->destroy(); // the second deferred destroy finds the window gone
    EXPECT_TRUE(plat::isWindow(h));
    EXPECT_FALSE(deleted);
    pump();
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(plat::isWindow(h));
}

TEST_F(Window, AWrapperNeverDestroysTheWindowItWraps)
{
    auto* owner = new Probe;
    struct Wrapper : zWindow {
        explicit Wrapper(SYSTEM_INFO_STRUCT* h) : zWindow(nullptr, h) {}
    };
    auto* wrapper = new Wrapper(owner->getPeer());
    wrapper->destroy();
    pump();
    delete wrapper;
    EXPECT_TRUE(plat::isWindow(owner->handle()));
    EXPECT_EQ(zWindow::findWindow(owner->getPeer()), owner);
    delete owner;
}

// A modal loop that finds its queue empty sends WM_ENTERIDLE; the window keeps the
// application's idle processing going until a message arrives.
TEST_F(Window, EnterIdleRunsIdlePassesUntilAMessageWaits)
{
    struct Frame : zMainFrame {
        explicit Frame(zApp* app) : zMainFrame(app, nullptr, zRect(), 0, zString(), 0) {}
    };
    auto* frame = new Frame(&app);
    struct Listener : zAppListener {
        std::vector<unsigned long> counts;
        zWindow* target = nullptr;
        void onIdle(unsigned long count) override
        {
            counts.push_back(count);
            if (counts.size() == 3)
                target->postUserMessage(1, 0, 0);
        }
    } listener;
    listener.target = frame;
    app.registerIdle(&listener);
    plat::sendMessage(reinterpret_cast<plat::Window>(frame->getPeer()), plat::Msg::EnterIdle, 0,
                      0);
    EXPECT_EQ(listener.counts, (std::vector<unsigned long>{0, 1, 2}));
    app.unregisterIdle(&listener);
    delete frame;
}

} // namespace
