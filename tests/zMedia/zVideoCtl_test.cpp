// The video control over the media device: an uncompressed AVI made here plays in a child
// window at its frame rate and tells the parent at its end; pause, resume, stop, position and
// size; files the device cannot play are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "plat/desktop.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "SpriteFixture.h"
#include "TempDir.h"
#include "zError.h"
#include "zVideoCtl.h"

namespace {

std::string le(std::uint32_t v, int bytes) {
    std::string s;
    putLE(s, v, bytes);
    return s;
}

std::string chunk(const std::string& tag, const std::string& body) {
    std::string s = tag + le(static_cast<std::uint32_t>(body.size()), 4) + body;
    if (body.size() & 1)
        s.push_back('\0');
    return s;
}

std::string list(const std::string& kind, const std::string& body) {
    return chunk("LIST", kind + body);
}

const std::uint32_t kColours[] = {0xE02020, 0x20C040, 0x2040E0};

// One pixel of colour c in the depth, as stored.
std::string pixel(std::uint32_t c, int bits, int index) {
    const std::uint32_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
    if (bits == 8)
        return std::string(1, static_cast<char>(index));
    if (bits == 16)
        return le((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3), 2);
    return le(b | g << 8 | r << 16, 3);
}

struct AviSpec {
    int bits = 8;
    std::uint32_t compression = 0;
    int frames = 3;
    std::uint32_t rate = 10; // frames a second
};

// A w x h video whose frame i is filled with kColours[i % 3].
std::string avi(const AviSpec& spec, int w = 16, int h = 12) {
    std::string format = le(40, 4) + le(w, 4) + le(h, 4) + le(1, 2) + le(spec.bits, 2) +
                         le(spec.compression, 4) + le(0, 4) + le(0, 4) + le(0, 4) +
                         le(spec.bits == 8 ? 3 : 0, 4) + le(0, 4);
    if (spec.bits == 8)
        for (std::uint32_t c : kColours)
            format += le(c, 4);
    std::string strh = "vids" + std::string("DIB ") + le(0, 4) + le(0, 4) + le(0, 4) + le(1, 4) +
                       le(spec.rate, 4) + le(0, 4) + le(spec.frames, 4);
    strh.resize(56, '\0');
    std::string avih = le(1000000 / spec.rate, 4);
    avih.resize(56, '\0');
    std::string movie;
    const int stride = (w * spec.bits + 31) / 32 * 4;
    for (int i = 0; i < spec.frames; ++i) {
        std::string row;
        for (int x = 0; x < w; ++x)
            row += pixel(kColours[i % 3], spec.bits, i % 3);
        row.resize(static_cast<std::size_t>(stride), '\0');
        std::string picture;
        for (int y = 0; y < h; ++y)
            picture += row;
        movie += chunk(i % 2 ? "00dc" : "00db", picture);
    }
    const std::string body =
        "AVI " +
        list("hdrl",
             chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", format))) +
        list("movi", movie);
    return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

class VideoTest : public SceneTest {
protected:
    zString write(const std::string& name, const std::string& bytes) {
        dir.write(name, bytes);
        return libPath(dir, name);
    }
    zVideoCtl* control(const AviSpec& spec = {}) {
        frame->setVisible(true);
        return new zVideoCtl(frame, 5, zRect(10, 20, 60, 60), write("v.avi", avi(spec)));
    }
    // The screen's colour at a point of the control's client area.
    std::uint32_t screenAt(zVideoCtl* c, int x, int y) {
        pump();
        const plat::Point at =
            plat::clientToScreen(reinterpret_cast<plat::Window>(c->getPeer()), plat::Point{x, y});
        return plat::composeDesktop().at(at.x, at.y) & 0xFFFFFF;
    }
    int endsHeard() const {
        int n = 0;
        for (const std::string& h : frame->heard)
            n += h == "8449:0:0";
        return n;
    }
    bool heardEnd() const { return endsHeard() > 0; }
    // Moves the clock on and runs the timers that fell due, and nothing else: what a loop that
    // looks at some messages only (or a notice queued behind others) leaves in the queue.
    void runTimersOnly(std::uint32_t ms) {
        backend.advance(ms);
        plat::Message m;
        while (
            plat::peekMessage(m, plat::Peek::Remove, {nullptr, plat::Msg::Timer, plat::Msg::Timer}))
            plat::dispatchMessage(m);
    }

    TempDir dir;
};

TEST_F(VideoTest, AVideoPlaysAtItsFrameRateAndTellsTheParentAtItsEnd) {
    zVideoCtl* c = control();
    EXPECT_EQ(c->getVideoSize(), zSize(16, 12));
    EXPECT_EQ(c->curState(), zVideoCtl::stopped);
    EXPECT_EQ(screenAt(c, 3, 3), kColours[0]);

    ASSERT_TRUE(c->startPlay(zVideoCtl::HERE, zVideoCtl::HERE, true));
    EXPECT_EQ(c->curState(), zVideoCtl::playing);
    const std::string out = PELLAN_FRAME_DIR;
    std::filesystem::create_directories(out);
    const plat::Point at =
        plat::clientToScreen(reinterpret_cast<plat::Window>(c->getPeer()), plat::Point{0, 0});
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            after(100);
        EXPECT_EQ(c->curPosition(), static_cast<unsigned long>(100 * i)) << i;
        EXPECT_EQ(screenAt(c, 8, 6), kColours[i]) << i;
        // Outside the video the control shows nothing of it.
        EXPECT_NE(screenAt(c, 30, 6), kColours[i]) << i;
        const plat::Framebuffer& fb = plat::composeDesktop();
        ASSERT_TRUE(plat::writePng(out + "/video-" + std::to_string(i) + ".png",
                                   &fb.pixels[static_cast<std::size_t>(at.y) * fb.width + at.x], 50,
                                   40, fb.width));
    }
    EXPECT_FALSE(heardEnd());
    after(100);
    EXPECT_TRUE(heardEnd());
    EXPECT_EQ(c->curState(), zVideoCtl::stopped);
    EXPECT_EQ(c->curPosition(), 300ul);
    c->resizeToVideo();
    EXPECT_EQ(zSize(plat::clientRect(reinterpret_cast<plat::Window>(c->getPeer())).right,
                    plat::clientRect(reinterpret_cast<plat::Window>(c->getPeer())).bottom),
              zSize(16, 12));
}

TEST_F(VideoTest, EveryDepthShowsItsColours) {
    for (int bits : {8, 16, 24}) {
        zVideoCtl* c = control({.bits = bits});
        // 16 bits keep five bits of each colour.
        const std::uint32_t want = bits == 16 ? 0xE02020 & 0xF8F8F8 : 0xE02020;
        EXPECT_EQ(screenAt(c, 8, 6) & 0xF8F8F8, want & 0xF8F8F8) << bits;
        ASSERT_TRUE(c->startPlay(100, zVideoCtl::HERE, false));
        after(10);
        EXPECT_EQ(screenAt(c, 8, 6) & 0xF8F8F8, kColours[1] & 0xF8F8F8) << bits;
        // The window goes, and with it the control and its device.
        plat::destroyWindow(reinterpret_cast<plat::Window>(c->getPeer()));
    }
}

TEST_F(VideoTest, APlayWithoutNotifyReturnsAtOnceAndEndsStoppedWithoutANotice) {
    zVideoCtl* c = control();
    ASSERT_TRUE(c->startPlay(0, 200, false));
    // Nothing has been played yet: the call did not wait for the video.
    EXPECT_EQ(c->curPosition(), 0ul);
    after(100);
    EXPECT_EQ(c->curState(), zVideoCtl::playing);
    after(100);
    EXPECT_EQ(c->curState(), zVideoCtl::stopped);
    EXPECT_EQ(c->curPosition(), 200ul);
    EXPECT_FALSE(heardEnd());
}

TEST_F(VideoTest, AnEndNoticeStillUnderWayIsNotTakenForTheEndOfTheNextPlay) {
    zVideoCtl* c = control();
    ASSERT_TRUE(c->startPlay(0, 100, true));
    // The first play reaches its end; its notice is posted but not yet delivered when the
    // second play starts.
    runTimersOnly(100);
    ASSERT_EQ(c->curPosition(), 100ul);
    ASSERT_TRUE(c->startPlay(0, 200, true));
    pump();
    EXPECT_EQ(c->curState(), zVideoCtl::playing) << "the second play runs on";
    EXPECT_FALSE(heardEnd());
    after(100);
    EXPECT_EQ(c->curState(), zVideoCtl::playing);
    EXPECT_EQ(c->curPosition(), 100ul);
    after(100);
    EXPECT_EQ(c->curState(), zVideoCtl::stopped);
    EXPECT_EQ(endsHeard(), 1) << "the parent hears the end of the play that is running";

    // A play the device refuses keeps the notice of the one that ended.
    ASSERT_TRUE(c->startPlay(0, 100, true));
    runTimersOnly(100);
    EXPECT_FALSE(c->startPlay(400, zVideoCtl::HERE, true));
    pump();
    EXPECT_EQ(c->curState(), zVideoCtl::stopped);
    EXPECT_EQ(endsHeard(), 2);
}

TEST_F(VideoTest, PauseHoldsThePositionAndResumeGoesOn) {
    zVideoCtl* c = control();
    // Nothing to resume: the device refuses and the state stays.
    c->pausePlay(false);
    EXPECT_EQ(c->curState(), zVideoCtl::stopped);

    ASSERT_TRUE(c->startPlay(0, zVideoCtl::HERE, true));
    after(100);
    c->pausePlay(true);
    EXPECT_EQ(c->curState(), zVideoCtl::paused);
    after(500);
    EXPECT_EQ(c->curPosition(), 100ul);
    EXPECT_FALSE(heardEnd());
    c->pausePlay(false);
    EXPECT_EQ(c->curState(), zVideoCtl::playing);
    after(100);
    EXPECT_EQ(c->curPosition(), 200ul);
    EXPECT_TRUE(c->stopPlay());
    EXPECT_EQ(c->curState(), zVideoCtl::stopped);
    after(300);
    // A stopped play is no end: the parent hears nothing.
    EXPECT_FALSE(heardEnd());
    EXPECT_EQ(c->curPosition(), 200ul);
}

TEST_F(VideoTest, PlaysOutsideTheVideoAreRefused) {
    zVideoCtl* c = control();
    EXPECT_FALSE(c->startPlay(400, zVideoCtl::HERE, true));
    EXPECT_FALSE(c->startPlay(200, 100, true));
    EXPECT_EQ(c->curState(), zVideoCtl::stopped);
    EXPECT_TRUE(c->startPlay(300, 300, true));
}

TEST_F(VideoTest, DestroyingAPausedControlClosesItsDevice) {
    zVideoCtl* c = control();
    const std::vector<plat::Window> shown =
        plat::childWindows(reinterpret_cast<plat::Window>(c->getPeer()));
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_TRUE(c->startPlay(0, zVideoCtl::HERE, true));
    after(100);
    c->pausePlay(true);
    delete c;
    EXPECT_FALSE(plat::isWindow(shown[0]));
    after(400);
    EXPECT_FALSE(heardEnd());
}

TEST_F(VideoTest, ADialogItemOfTheVideoClassIsWrapped) {
    frame->setVisible(true);
    zVideoCtl::registerClass();
    const auto makeItem = [&](const char* cls, int id) {
        plat::CreateParams p;
        p.className = cls;
        p.style = plat::Style::Child | plat::Style::Visible;
        p.x = 5;
        p.y = 5;
        p.width = 40;
        p.height = 40;
        p.parent = reinterpret_cast<plat::Window>(frame->getPeer());
        p.id = id;
        return plat::createWindow(p);
    };
    ASSERT_TRUE(makeItem("zVIDEOCTL", 7));
    const zString path = write("v.avi", avi({}));
    auto* c = new zVideoCtl(frame, 7, path);
    EXPECT_EQ(c->getVideoSize(), zSize(16, 12));
    EXPECT_EQ(screenAt(c, 3, 3), kColours[0]);
    // An item of another class is not a video control.
    ASSERT_TRUE(makeItem("static", 8));
    EXPECT_THROW(zVideoCtl(frame, 8, path), zError);
}

TEST_F(VideoTest, FilesTheDeviceCannotPlayAreRefused) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string noFrames = avi({.frames = 0});
    const Case cases[] = {
        {"not a video", "RIFF\x04\0\0\0WAVE"},
        {"compressed frames", avi({.compression = 1})},
        {"32-bit frames", avi({.bits = 32})},
        {"no frames", noFrames},
        {"frames cut short", avi({}).substr(0, avi({}).size() - 40)},
    };
    frame->setVisible(true);
    for (const Case& k : cases) {
        const zString path = write("bad.avi", k.bytes);
        try {
            new zVideoCtl(frame, 6, zRect(0, 0, 20, 20), path);
            ADD_FAILURE() << k.what;
        } catch (const zError& e) {
            EXPECT_EQ(std::string(e.getMessage().c_str()),
                      std::string("Unable to access video file") + path.c_str())
                << k.what;
            EXPECT_NE(e.getValue(), 0) << k.what;
        }
    }
}

} // namespace
