// The media files the data tools write (tools/media-samples), played as a program plays them:
// the video in a video control, to its end notice; the .asa animation in a window. Each frame
// is checked on the headless screen and written out to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "plat/desktop.h"
#include "plat/fs.h"
#include "SpriteFixture.h"
#include "z8BitMemImage.h"
#include "zAsaAnim.h"
#include "zAsaFile.h"
#include "zSequence.h"
#include "zVideoCtl.h"

namespace {

// A sample as the library names files.
zString sample(const char* name) {
    return zString((plat::libraryPath(MEDIA_SAMPLES_DIR) + "\\" + name).c_str());
}

class SampleMedia : public SceneTest {
protected:
    int heard(const std::string& what) const {
        int n = 0;
        for (const std::string& h : frame->heard)
            n += h == what;
        return n;
    }
    // The screen's colour at a point of a window's client area.
    static std::uint32_t screenAt(plat::Window w, int x, int y) {
        const plat::Point at = plat::clientToScreen(w, plat::Point{x, y});
        return plat::composeDesktop().at(at.x, at.y) & 0xFFFFFF;
    }
    static void writeShot(plat::Window w, const std::string& name, int width, int height) {
        const std::string out = PELLAN_FRAME_DIR;
        std::filesystem::create_directories(out);
        const plat::Point at = plat::clientToScreen(w, plat::Point{0, 0});
        const plat::Framebuffer& fb = plat::composeDesktop();
        ASSERT_TRUE(plat::writePng(out + "/" + name,
                                   &fb.pixels[static_cast<std::size_t>(at.y) * fb.width + at.x],
                                   width, height, fb.width));
    }
};

TEST_F(SampleMedia, TheSampleVideoPlaysFrameByFrameToItsEndNotice) {
    // Frame i: its colour, and a white square at (4 + 6i, 8) to (12 + 6i, 16).
    const std::uint32_t colours[] = {0xE02020, 0x20C040, 0x2040E0, 0xF0D020};
    frame->setVisible(true);
    auto* c = new zVideoCtl(frame, 5, zRect(10, 20, 70, 70), sample("sample.avi"));
    const auto peer = reinterpret_cast<plat::Window>(c->getPeer());
    EXPECT_EQ(c->getVideoSize(), zSize(32, 24));
    ASSERT_TRUE(c->startPlay(zVideoCtl::HERE, zVideoCtl::HERE, true));
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            after(100);
        else
            pump();
        SCOPED_TRACE(i);
        EXPECT_EQ(c->curPosition(), static_cast<unsigned long>(100 * i));
        EXPECT_EQ(screenAt(peer, 1, 1), colours[i]);
        EXPECT_EQ(screenAt(peer, 8 + 6 * i, 12), 0xFFFFFFu) << "the square of this frame";
        EXPECT_EQ(screenAt(peer, 8 + 6 * i, 18), colours[i]) << "below it";
        if (i < 3)
            EXPECT_EQ(screenAt(peer, 14 + 6 * i, 12), colours[i]) << "where it goes next";
        writeShot(peer, "sample-video-" + std::to_string(i) + ".png", 60, 50);
    }
    EXPECT_EQ(heard("8449:0:0"), 0);
    after(100);
    EXPECT_EQ(heard("8449:0:0"), 1) << "the end notice";
    EXPECT_EQ(c->curState(), zVideoCtl::stopped);
    EXPECT_EQ(c->curPosition(), 400ul);
}

TEST_F(SampleMedia, TheSampleAnimationPlaysInAWindow) {
    zAsaFile file(sample("sample.asa"));
    ASSERT_EQ(file.getFrames(), 3);
    ASSERT_NE(file.getPalette(), nullptr) << "the animation brings its palette";
    EXPECT_EQ(file.getBackgroundSize(), zSize(40, 30));
    auto* image = new z8BitMemImage(nullptr, zSize(120, 90), file.getPalette());
    auto* context = new zSpriteContext(image, frame);
    image->free();
    frame->shows = context;
    frame->setVisible(true);
    auto* sequence = new zSequence(context, 7, frame, 30);
    sequence->append(new zAsaAnim(&file, false, false, 0, zPoint(0, 0)));
    sequence->start(zString());
    pump();

    const auto peer = reinterpret_cast<plat::Window>(frame->getPeer());
    // Centred, the animation stands at (40, 30): slot 0's square covers (42, 32)-(52, 42),
    // slot 1's (60, 42)-(70, 52); blue where neither shows.
    const std::uint32_t red = 0xE02020, green = 0x20C040, blue = 0x2040E0, yellow = 0xF0D020;
    const std::uint32_t expected[3][2] = {{red, green}, {yellow, blue}, {blue, red}};
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            after(60);
        SCOPED_TRACE(i);
        EXPECT_EQ(screenAt(peer, 45, 35), expected[i][0]);
        EXPECT_EQ(screenAt(peer, 65, 45), expected[i][1]);
        EXPECT_EQ(screenAt(peer, 75, 55), blue) << "the background";
        writeShot(peer, "sample-asa-" + std::to_string(i) + ".png", 120, 90);
    }
    after(60);
    EXPECT_EQ(heard("30:7:" + std::to_string(reinterpret_cast<long>(sequence))), 1)
        << "the animation ended and its sequence with it";
    frame->shows = nullptr;
    delete sequence;
    delete context;
}

} // namespace
