/*
 * Runs sprites, animators and their context against a simulated clock and compares positions,
 * pixels and messages. A context draws its sprites into a bitmap, limited to the area marked
 * dirty, and copies the result to a window if it has one. Animators register with the context of
 * their sprite and are moved on in its idle passes, which the tests trigger by letting time go by.
 * An animator's end goes to the sprite first and may then be posted to the window. The context
 * owns its sprites and their animators, so tests create these with new and do not delete them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/desktop.h"
#include "plat/msg.h"
#include "SpriteFixture.h"
#include "z8BitMemImage.h"
#include "zAnimator.h"
#include "zApp.h"
#include "zPalette.h"

namespace {

using ContextTest = SceneTest;

// A sprite that records where it is put and how its animators end.
struct Mover : zSprite {
    Mover(zBitMap* b, zSpriteContext* c, long id, zPoint at = zPoint(0, 0))
        : zSprite(b, 1, id, at, c) {}
    // The x value is noted before the base class moves the sprite, so xs holds one entry per move.
    // The position given to the constructor is not among them.
    void setPosition(const zPoint& p) override {
        xs.push_back(p.x);
        zSprite::setPosition(p);
    }
    // A true completed means the target was reached, a false one that the move was stopped short.
    // With the answer false the end message still goes to the window, as
    // TheEndMessageGoesToTheWindowWithTheObjectsId shows.
    bool animationDone(zAnimator*, bool completed) override {
        ends.push_back(completed);
        if (onDone)
            onDone();
        return false;
    }
    std::vector<int> xs;
    std::vector<bool> ends;
    std::function<void()> onDone;
};

// Splits each 0xRRGGBB value into its parts: 0xE02020 becomes 224, 32, 32.
zPalette inkPalette() {
    std::vector<zColor> colors;
    for (std::uint32_t c : inkTable())
        colors.emplace_back(static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF),
                            static_cast<int>(c & 0xFF));
    return zPalette(colors.data(), static_cast<int>(colors.size()));
}

// With both window and bitmap missing, the error names the window, so that check comes first. The
// casts pick the constructor, as a plain nullptr would fit more than one.
TEST_F(ContextTest, ConstructorsCheckTheirWindowBeforeTheirBitmap) {
    Held canvas(solid(10, 10, Black));
    EXPECT_EQ(errorOf([&] { zSpriteContext c(static_cast<zWindow*>(nullptr)); }),
              "Must have attached window for this sprite context");
    EXPECT_EQ(errorOf([&] { zSpriteContext c(nullptr, nullptr, nullptr); }),
              "Must have attached window for this sprite context");
    EXPECT_EQ(errorOf([&] { zSpriteContext c(nullptr, nullptr, frame); }),
              "Missing bitmap for sprite context");
    EXPECT_EQ(errorOf([&] { zSpriteContext c(static_cast<zBitMap*>(nullptr)); }),
              "Missing bitmap for sprite context");
    zSpriteContext ok(canvas.get());
    EXPECT_EQ(ok.getSize().width, 10);
    EXPECT_EQ(ok.getDisplaySize().height, 10);
}

TEST_F(ContextTest, UpdateRedrawsOnlyTheDirtyAreaAndNothingWithoutIt) {
    ContextHolder c(canvasContext(20, 20));
    Held red(solid(20, 20, Red));
    new zSprite(red.get(), 1, 1, zPoint(0, 0), c.get());
    c->update();
    EXPECT_EQ(inkAt(c.get(), 0, 0), Red);
    // Paint the canvas behind the scene's back: only what is dirty gets redrawn over it.
    Held b(c->getBitMap());
    zColor black(0, 0, 0);
    b->fill(zRect(0, 0, 20, 20), black);
    // Nothing was marked dirty since the last update, so the black paint must survive this one.
    c->update();
    EXPECT_EQ(inkAt(c.get(), 0, 0), Black);
    // The marked area covers 2 and 3 in both directions: pixel (3, 3) gets its red back and (5, 5)
    // stays black.
    c->addDirty(zRect(2, 2, 4, 4));
    c->update();
    EXPECT_EQ(inkAt(c.get(), 3, 3), Red);
    EXPECT_EQ(inkAt(c.get(), 5, 5), Black);

    zSpriteContext bare(frame);
    bare.addDirty(zRect(0, 0, 5, 5));
    bare.update(); // without a bitmap the dirty area waits
    EXPECT_FALSE(bare.getDirty().isEmpty());
}

TEST_F(ContextTest, UpdateCopiesTheDirtyAreaToItsWindowPosition) {
    zPalette pal = inkPalette();
    auto* image = new z8BitMemImage(nullptr, zSize(60, 40), &pal);
    {
        zSpriteContext c(image, frame);
        // The context took its own count on the image, so the creator's can go at once. The image
        // then lives until the context is gone.
        image->free();
        c.setOrigin(zPoint(10, 20));
        Held white(solid(60, 40, White)), red(solid(8, 6, Red));
        // The low priority puts white behind red. Red covers x 5 to 12 and y 5 to 10, so (6, 6)
        // shows red and (1, 1) white.
        new zSprite(white.get(), -100, 1, zPoint(0, 0), &c);
        new zSprite(red.get(), 1, 2, zPoint(5, 5), &c);
        frame->setVisible(true);
        c.update();
        const plat::Framebuffer& fb = plat::composeDesktop();
        plat::Point origin = plat::clientToScreen(reinterpret_cast<plat::Window>(frame->getPeer()),
                                                  plat::Point{0, 0});
        // A context pixel reaches the screen through two offsets, the window's client origin and
        // the context's origin of (10, 20) inside it.
        EXPECT_EQ(fb.at(origin.x + 10 + 6, origin.y + 20 + 6) & 0xFFFFFF, 0xE02020u);
        EXPECT_EQ(fb.at(origin.x + 10 + 1, origin.y + 20 + 1) & 0xFFFFFF, 0xFFFFFFu);
        // The two translations undo each other, and the context's origin in the window is its own
        // (0, 0).
        EXPECT_EQ(c.translate2Window(c.translate2Context(zPoint(7, 9))), zPoint(7, 9));
        EXPECT_EQ(c.translate2Context(zPoint(10, 20)), zPoint(0, 0));
    }
}

TEST_F(ContextTest, AMoveAdvancesWithTheClockAndPostsItsEnd) {
    ContextHolder c(canvasContext(200, 20));
    Held red(solid(4, 4, Red));
    auto* m = new Mover(red.get(), c.get(), 77);
    auto* a = new zAnimator(m, 12);
    a->startMove(zPoint(100, 0), 1000);
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(c->getAnimationCount(), 1);
    after(250);
    EXPECT_EQ(m->getPosition(), zPoint(25, 0));
    // At 999 of 1000 ms the position is 99.9, cut to 99, and no end is reported. The last
    // millisecond brings both the exact target and the end.
    after(749);
    EXPECT_EQ(m->getPosition(), zPoint(99, 0));
    EXPECT_TRUE(m->ends.empty());
    after(1);
    EXPECT_EQ(m->getPosition(), zPoint(100, 0));
    EXPECT_EQ(m->ends, std::vector<bool>{true});
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(c->getAnimationCount(), 0);
    // A context without a window posts nothing.
    EXPECT_TRUE(frame->heard.empty());
}

TEST_F(ContextTest, TheEndMessageGoesToTheWindowWithTheObjectsId) {
    zPalette pal = inkPalette();
    auto* image = new z8BitMemImage(nullptr, zSize(50, 10), &pal);
    zSpriteContext c(image, frame);
    image->free();
    Held red(solid(4, 4, Red));
    auto* m = new Mover(red.get(), &c, 4711);
    (new zAnimator(m, 12))->startMove(zPoint(40, 0), 100);
    after(100);
    // The parts are the animator's message number 12, a 0, and the id of the sprite.
    EXPECT_EQ(frame->heard, std::vector<std::string>{"12:0:4711"});
}

TEST_F(ContextTest, MovesUseSignedTruncatingArithmeticAndZeroMeansOneMillisecond) {
    ContextHolder c(canvasContext(20, 20));
    Held red(solid(2, 2, Red));
    auto* m = new Mover(red.get(), c.get(), 1, zPoint(0, 0));
    auto* a = new zAnimator(m, -1);
    // After 1 of 3 ms the way is -10 * 1 / 3, which truncates to -3. Unsigned arithmetic would
    // turn the negative distance into a huge position.
    a->startMove(zPoint(-10, 0), 3);
    after(1);
    EXPECT_EQ(m->getPosition(), zPoint(-3, 0));
    // Starting again replaces the move still under way. A duration of 0 would divide by zero, so
    // it counts as 1 ms.
    a->startMove(zPoint(5, 5), 0);
    after(1);
    EXPECT_EQ(m->getPosition(), zPoint(5, 5));
    EXPECT_FALSE(a->isRunning());
}

TEST_F(ContextTest, StopShortStopToEndAndRestart) {
    ContextHolder c(canvasContext(200, 20));
    Held red(solid(2, 2, Red));
    auto* m = new Mover(red.get(), c.get(), 5);
    auto* a = new zAnimator(m, 3);
    a->startMove(zPoint(100, 0), 1000);
    after(500);
    // Stopping short leaves the sprite where it is and reports false.
    a->stop(false);
    EXPECT_EQ(m->getPosition(), zPoint(50, 0));
    EXPECT_EQ(m->ends, std::vector<bool>{false});
    EXPECT_EQ(c->getAnimationCount(), 0);
    after(300); // stopped: nothing moves
    EXPECT_EQ(m->getPosition(), zPoint(50, 0));
    // The move takes up where it stopped: 500 ms before and 250 after give 75 of 100, and the 300
    // ms at rest do not count.
    a->restart();
    after(250);
    EXPECT_EQ(m->getPosition(), zPoint(75, 0));
    // Stopping to the end jumps to the target and reports a completed move, though time was left.
    a->stop(true);
    EXPECT_EQ(m->getPosition(), zPoint(100, 0));
    EXPECT_EQ(m->ends, (std::vector<bool>{false, true}));
    a->stop(true); // stopped: nothing
    EXPECT_EQ(m->ends.size(), 2u);
}

TEST_F(ContextTest, AnEndRestartsThePassWithoutMovingOthersTwice) {
    ContextHolder c(canvasContext(200, 20));
    Held red(solid(2, 2, Red));
    auto* early = new Mover(red.get(), c.get(), 1);
    auto* late = new Mover(red.get(), c.get(), 2);
    auto* third = new Mover(red.get(), c.get(), 3);
    (new zAnimator(late, -1))->startMove(zPoint(100, 0), 1000);
    (new zAnimator(early, -1))->startMove(zPoint(10, 0), 100);
    (new zAnimator(third, -1))->startMove(zPoint(100, 0), 1000);
    // The animator that ends was started between the other two, so its end changes the list in the
    // middle of a pass. The two others must still move exactly once, to 100 * 100 / 1000 = 10.
    after(100);
    EXPECT_EQ(early->ends, std::vector<bool>{true});
    EXPECT_EQ(late->xs, std::vector<int>{10});
    EXPECT_EQ(third->xs, std::vector<int>{10});
    EXPECT_EQ(c->getAnimationCount(), 2);
}

TEST_F(ContextTest, AModalLoopOpenedAtAnEndDoesNotBreakThePass) {
    ContextHolder c(canvasContext(400, 20));
    Held red(solid(2, 2, Red));
    auto* opener = new Mover(red.get(), c.get(), 1);
    auto* a = new Mover(red.get(), c.get(), 2);
    auto* b = new Mover(red.get(), c.get(), 3);
    // As a message box does: its loop sends EnterIdle to its owner, which runs idle passes
    // until a message waits or nothing is left to run.
    opener->onDone = [&] {
        // The message is handled before this call returns, so idle passes run nested inside the
        // pass that reported the end.
        plat::sendMessage(reinterpret_cast<plat::Window>(frame->getPeer()), plat::Msg::EnterIdle, 0,
                          0);
    };
    (new zAnimator(opener, -1))->startMove(zPoint(10, 0), 100);
    (new zAnimator(a, -1))->startMove(zPoint(300, 0), 300);
    (new zAnimator(b, -1))->startMove(zPoint(200, 0), 400);
    after(100);
    // The nested passes ran the others to their ends; nothing moved back afterwards.
    EXPECT_EQ(a->getPosition(), zPoint(300, 0));
    EXPECT_EQ(b->getPosition(), zPoint(200, 0));
    // Sorted positions show that the outer pass, once resumed, did not write older positions over
    // newer ones.
    EXPECT_TRUE(std::is_sorted(a->xs.begin(), a->xs.end()));
    EXPECT_TRUE(std::is_sorted(b->xs.begin(), b->xs.end()));
    EXPECT_EQ(c->getAnimationCount(), 0);
}

TEST_F(ContextTest, AContextWithoutWindowRunsItsAnimatorsOnTheClock) {
    ContextHolder c(canvasContext(100, 10));
    Held red(solid(2, 2, Red));
    auto* m = new Mover(red.get(), c.get(), 1);
    (new zAnimator(m, 9))->startMove(zPoint(50, 0), 500);
    after(500);
    EXPECT_EQ(m->getPosition(), zPoint(50, 0));
    EXPECT_EQ(inkAt(c.get(), 50, 0), Red); // drawn into the bitmap by the pass
}

TEST_F(ContextTest, BoundsSpritesAndRangesFollowTheirRules) {
    ContextHolder c(canvasContext(30, 20));
    c->setBounds(zRect(0, 0, 30, 20));
    // One pixel wider than the bitmap is refused, and the bounds set before stay in force.
    EXPECT_EQ(errorOf([&] { c->setBounds(zRect(0, 0, 31, 20)); }),
              "Bounds of sprite context must be all or subset of total area");
    EXPECT_EQ(c->getBounds().right, 30);
    c->setBounds(zRect(5, 5, 25, 15));
    EXPECT_EQ(c->getDisplaySize().width, 20);
    EXPECT_EQ(c->getBoundsOrigin(), zPoint(5, 5));

    Held red(solid(2, 2, Red));
    for (int p : {3, 1, 7, 5})
        new zSprite(red.get(), p, p, zPoint(0, 0), c.get());
    int count = -1;
    // An empty result still comes with an array, which the caller releases through zApp::free like
    // a filled one.
    zSprite** none = c->getSprites(count, 100, 200);
    EXPECT_EQ(count, 0);
    zApp::free(none);
    // The sprites were added as 3, 1, 7, 5 but are handed out by rising priority.
    zSprite** some = c->getSprites(count, 2, 6);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(some[0]->getPriority(), 3);
    EXPECT_EQ(some[1]->getPriority(), 5);
    zApp::free(some);
    // A range whose lower end exceeds its upper end selects nothing. The range 3 to 5 includes
    // both ends and leaves 1 and 7.
    c->remove(5, 4);
    EXPECT_EQ(c->getCount(), 4);
    c->remove(3, 5);
    EXPECT_EQ(c->getCount(), 2);
    EXPECT_EQ(c->findSprite(3L), nullptr);
}

TEST_F(ContextTest, SetBitMapAsksForNewGraphicsAndSetGraphicsOnlyOnce) {
    zPalette pal = inkPalette();
    auto* image = new z8BitMemImage(nullptr, zSize(10, 10), &pal);
    zSpriteContext c(image, frame);
    // The constructor has already set up graphics for its image, so a second set is refused until
    // setBitMap brings a new surface.
    EXPECT_EQ(errorOf([&] { c.setGraphics(image->getGraphics()); }),
              "Graphics context already setup");
    Held bigger(solid(40, 30, Black));
    c.setBitMap(bigger.get());
    EXPECT_EQ(c.getSize().width, 40);
    // A new bitmap has none of the scene on it yet, so the dirty area reaches its full width.
    EXPECT_EQ(c.getDirty().right, 40);
    c.setGraphics(image->getGraphics()); // allowed again after a new surface
    // The creator's count is kept until here because the graphics of the image are used once more
    // after the context has changed its bitmap.
    image->free();
}

TEST_F(ContextTest, DeletingTheContextDeletesItsSpritesAndTheirAnimators) {
    auto* c = canvasContext(100, 10);
    Held red(solid(2, 2, Red));
    auto* m = new Mover(red.get(), c, 1);
    (new zAnimator(m, -1))->startMove(zPoint(50, 0), 500);
    delete c; // ASan would see a sprite or animator left behind
    // Time goes past the end of the move, so an animator still registered would run on freed
    // memory here.
    after(500);
    EXPECT_TRUE(app.processIdle(0)); // no listener is left
}

} // namespace
