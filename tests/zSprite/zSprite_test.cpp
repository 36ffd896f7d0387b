/*
 * Exercises sprites in a drawing context and in groups: stacking, hit testing, redraw marking,
 * overlap, transforms, clips and ownership. A typical test makes a small canvas context, links
 * sprites to it through their constructor, calls update to paint, and then reads single pixels or
 * the dirty rectangle. As update also empties the dirty area, tests that measure marking call it
 * first to start from nothing. Groups are a second link beside the context: joining one may move a
 * sprite to another context, while leaving one keeps it where it is.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpriteFixture.h"
#include "zAnimator.h"
#include "zSpriteGroup.h"
#include "zTransform.h"

namespace {

using SpriteTest = SceneTest;

// Rectangles are compared as text in the order left, top, right, bottom, so a failed check prints
// readable numbers.
std::string rectText(const zRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

TEST_F(SpriteTest, EqualPrioritiesDrawLastInsertedBeneathAndHitFirstInserted) {
    ContextHolder c(canvasContext(40, 30));
    Held red(solid(10, 10, Red)), green(solid(10, 10, Green)), blue(solid(10, 10, Blue));
    // Three sprites share priority 5 and the same place, so insertion order alone decides which
    // one is seen and which one is hit.
    auto* first = new zSprite(red.get(), 5, 1, zPoint(0, 0), c.get());
    new zSprite(green.get(), 5, 2, zPoint(0, 0), c.get());
    new zSprite(blue.get(), 5, 3, zPoint(0, 0), c.get());
    auto* below = new zSprite(solid(40, 30, White), -100, 9, zPoint(0, 0), c.get());
    below->examineBitMap()->free(); // the sprite keeps its own use
    c->update();
    EXPECT_EQ(inkAt(c.get(), 5, 5), Red);     // the first inserted is drawn on top
    EXPECT_EQ(inkAt(c.get(), 20, 20), White); // the background elsewhere
    // The second argument is the lowest priority considered, and the third says whether
    // transparent pixels count as hits. All three sprites here have priority 5, so a minimum of 6
    // in the next check finds nothing.
    EXPECT_EQ(c->findSprite(zPoint(5, 5), -32766, false), first);
    EXPECT_EQ(c->findSprite(zPoint(5, 5), 6, false), nullptr); // all below the minimum
    // The long literal selects the search by id rather than the one by point.
    EXPECT_EQ(c->findSprite(3L)->getId(), 3);
    EXPECT_EQ(c->getCount(), 4);
}

TEST_F(SpriteTest, TransparentPixelsAreNotHitUnlessIgnored) {
    ContextHolder c(canvasContext(20, 20));
    // Just the middle pixel is opaque. With the sprite at (4, 4) that pixel lies at (5, 5), and
    // (4, 4) falls on a transparent corner.
    zBitMap* ring = picture({{Key, Key, Key}, {Key, Red, Key}, {Key, Key, Key}});
    static_cast<z8Bit*>(ring)->setTransparent(static_cast<int>(Key));
    Held held(ring);
    auto* s = new zSprite(ring, 1, 1, zPoint(4, 4), c.get());
    EXPECT_EQ(c->findSprite(zPoint(5, 5), 0, false), s);
    EXPECT_EQ(c->findSprite(zPoint(4, 4), 0, false), nullptr);
    EXPECT_EQ(c->findSprite(zPoint(4, 4), 0, true), s);
    // Right and bottom are exclusive, so this leaves the single pixel (4, 4). A point outside is
    // missed even when transparency is ignored.
    s->constrainDisplay(zRect(4, 4, 5, 5));
    EXPECT_EQ(c->findSprite(zPoint(5, 5), 0, true), nullptr); // outside the constraint
}

TEST_F(SpriteTest, ASpriteWithoutPictureIsInvisibleDrawsNothingAndIsNeverHit) {
    ContextHolder c(canvasContext(20, 20));
    auto* bare = new zSprite(nullptr, 1, 1, zPoint(2, 2), c.get());
    // Asking for visibility is not enough without a picture. Once a bitmap is set, the sprite
    // shows with no further call to setVisible.
    bare->setVisible(true);
    EXPECT_FALSE(bare->isVisible());
    Held red(solid(4, 4, Red));
    bare->setBitMap(red.get());
    EXPECT_TRUE(bare->isVisible());
    c->update();
    EXPECT_EQ(inkAt(c.get(), 3, 3), Red);
    EXPECT_EQ(c->findSprite(zPoint(3, 3), 0, true), bare);

    // A button in a state without a picture.
    bare->setBitMap(nullptr);
    EXPECT_FALSE(bare->isVisible());
    // Without a picture the bounds are empty as well, so the point that was hit a moment ago now
    // finds nothing.
    EXPECT_TRUE(bare->getBounds().isEmpty());
    EXPECT_EQ(c->findSprite(zPoint(3, 3), 0, true), nullptr);
    bare->setPriority(3); // it can still be placed again in its context
    EXPECT_EQ(bare->getContext(), c.get());
    bare->setBitMap(red.get());
    EXPECT_TRUE(bare->isVisible());
}

TEST_F(SpriteTest, DirtyMarkingFollowsVisibleChangesOnly) {
    ContextHolder c(canvasContext(50, 50));
    Held red(solid(10, 10, Red));
    auto* s = new zSprite(red.get(), 1, 1, zPoint(0, 0), c.get());
    // Linking a visible sprite to a context already marks its area.
    EXPECT_EQ(rectText(c->getDirty()), "0,0,10,10");
    c->update();
    EXPECT_TRUE(c->getDirty().isEmpty());
    s->move(5, 0);
    // One rectangle encloses both areas: 0 to 10 before the move and 5 to 15 after it give 0 to
    // 15.
    EXPECT_EQ(rectText(c->getDirty()), "0,0,15,10"); // old and new area
    c->update();
    s->setVisible(false);
    // Hiding marks the area the sprite leaves, so that what lies beneath is painted again.
    EXPECT_EQ(rectText(c->getDirty()), "5,0,15,10");
    c->update();
    s->move(20, 20); // invisible: nothing to redraw
    s->setPosition(zPoint(1, 1));
    EXPECT_TRUE(c->getDirty().isEmpty());
}

TEST_F(SpriteTest, OverlapIsTheShareOfThisObjectCovered) {
    // The result is a percentage of the area of a. In the first case 5 * 10 of 100 pixels give 50.
    // In the second, 1 pixel of 10000 is far below one percent but still yields 1, so a real
    // overlap is not reported as 0. In the third the edges merely touch at x = 10, which is no
    // overlap.
    struct Case {
        zRect a, b;
        int expected;
    } cases[] = {
        {zRect(0, 0, 10, 10), zRect(5, 0, 15, 10), 50},
        {zRect(0, 0, 100, 100), zRect(99, 99, 120, 120), 1},
        {zRect(0, 0, 10, 10), zRect(10, 0, 20, 10), 0},
        {zRect(0, 0, 10, 10), zRect(0, 0, 10, 10), 100},
    };
    ContextHolder c(canvasContext(200, 200));
    for (const Case& k : cases) {
        Held pa(solid(k.a.width(), k.a.height(), Red)), pb(solid(k.b.width(), k.b.height(), Blue));
        // With a null context the sprites are linked to nothing, so they can live on the stack and
        // end with the round.
        zSprite a(pa.get(), 1, 1, zPoint(k.a.left, k.a.top), nullptr);
        zSprite b(pb.get(), 1, 2, zPoint(k.b.left, k.b.top), nullptr);
        EXPECT_EQ(a.getOverlap(&b), k.expected) << rectText(k.a) << " / " << rectText(k.b);
    }
    Held p(solid(10, 10, Red));
    zSprite hidden(p.get(), 1, 1, zPoint(0, 0), nullptr);
    zSprite other(p.get(), 1, 2, zPoint(0, 0), nullptr);
    // Both sprites cover the same square, so without the hiding the answer would be 100.
    hidden.setVisible(false);
    EXPECT_EQ(hidden.getOverlap(&other), 0);
}

TEST_F(SpriteTest, RotationTurnsAboutTheCentreAndRemovingItRestoresTheBounds) {
    ContextHolder c(canvasContext(100, 100));
    // A transformed draw keys out the bottom-left pixel's index.
    std::vector<std::vector<std::uint8_t>> rows(6, std::vector<std::uint8_t>(20, Red));
    // Were this pixel left Red, its index would be the key and the whole bar would vanish from the
    // turned draw.
    rows[5][0] = Key;
    Held bar(picture(rows));
    auto* s = new zSprite(bar.get(), 1, 1, zPoint(30, 40), c.get());
    zRect before = s->getBounds();
    s->setTransform(zTransform(90.0f, 0.0f, 1.0f, 1.0f));
    zRect turned = s->getBounds();
    // The bar is 20 by 6 at (30, 40), so its centre is (40, 43). The tolerance of 1 allows for
    // rounding of the turned bounds to whole pixels.
    EXPECT_NEAR((turned.left + turned.right) / 2.0, (before.left + before.right) / 2.0, 1.0);
    EXPECT_NEAR((turned.top + turned.bottom) / 2.0, (before.top + before.bottom) / 2.0, 1.0);
    EXPECT_LT(turned.width(), turned.height()); // the bar stands upright
    c->update();
    // The turned bar reaches about 10 pixels above and below y = 43 and 3 to each side of x = 40.
    // So (40, 35) is newly covered, while (31, 43) is no longer covered.
    EXPECT_EQ(inkAt(c.get(), 40, 35), Red);   // above the old bar: part of the turned one
    EXPECT_EQ(inkAt(c.get(), 31, 43), Black); // the old bar's left end: not drawn
    // Called without arguments, it takes the transform away instead of setting another, and the
    // bounds return exactly.
    s->setTransform();
    EXPECT_EQ(rectText(s->getBounds()), rectText(before));
    EXPECT_FALSE(s->isTransformed());
}

TEST_F(SpriteTest, ClipShowsPartOfThePictureAtTheSameTopLeft) {
    ContextHolder c(canvasContext(30, 30));
    std::vector<std::vector<std::uint8_t>> rows(10, std::vector<std::uint8_t>(10, Red));
    for (int y = 5; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = Blue;
    Held quarters(picture(rows));
    auto* s = new zSprite(quarters.get(), 1, 1, zPoint(10, 10), c.get());
    // The clip is given in picture coordinates and reaches past the 10 by 10 picture, so it is cut
    // down to 5,5,10,10. The sprite keeps its position and shrinks to 5 by 5.
    s->setClip(zRect(5, 5, 15, 15));
    EXPECT_EQ(rectText(s->getBounds()), "10,10,15,15");
    EXPECT_EQ(rectText(s->getClip()), "5,5,10,10");
    c->update();
    // The blue quarter starts at (5, 5) in the picture but appears at the sprite's own corner,
    // since the clipped part is moved there.
    EXPECT_EQ(inkAt(c.get(), 10, 10), Blue);
    EXPECT_EQ(inkAt(c.get(), 14, 14), Blue);
    // Unclipped, this pixel would be blue; now it lies just outside the exclusive right and bottom
    // edges.
    EXPECT_EQ(inkAt(c.get(), 15, 15), Black);
    s->setClip(zRect()); // clears it
    EXPECT_EQ(rectText(s->getBounds()), "10,10,20,20");
}

TEST_F(SpriteTest, LinkingMistakesAreRefused) {
    ContextHolder c(canvasContext(20, 20));
    ContextHolder other(canvasContext(20, 20));
    Held red(solid(4, 4, Red));
    auto* s = new zSprite(red.get(), 1, 1, zPoint(0, 0), c.get());
    // A sprite has at most one context. Both a second insert and a removal by a context that does
    // not hold it raise an error, and the two checks after them show that the existing link is
    // untouched.
    EXPECT_EQ(errorOf([&] { c->insert(s); }), "Sprite already connected to context");
    EXPECT_EQ(errorOf([&] { other->remove(s); }), "Sprite already disconnected from context");
    EXPECT_EQ(s->getContext(), c.get());
    EXPECT_EQ(c->getCount(), 1);
    zSprite loose(red.get(), 1, 2, zPoint(0, 0), nullptr);
    EXPECT_EQ(errorOf([&] { zAnimator a(&loose, -1); }), "Cannot animate if not in context");
}

TEST_F(SpriteTest, ADeletedSpriteLeavesItsContextAndGroup) {
    ContextHolder c(canvasContext(40, 40));
    Held red(solid(10, 10, Red));
    zSpriteGroup group(c.get(), 7);
    auto* s = new zSprite(red.get(), 1, 1, zPoint(20, 20), c.get());
    group.add(s, -1);
    // Clears the marking from the insertion, so the dirty area checked at the end comes from the
    // deletion alone.
    c->update();
    // The sprite unlinks itself from both holders, so neither keeps a dangling pointer, and its
    // old area is marked for redrawing.
    delete s;
    EXPECT_EQ(c->getCount(), 0);
    EXPECT_EQ(group.getCount(), 0);
    EXPECT_EQ(rectText(c->getDirty()), "20,20,30,30");
}

TEST_F(SpriteTest, SetPriorityReordersAndKeepsARunningAnimator) {
    ContextHolder c(canvasContext(40, 40));
    Held red(solid(10, 10, Red)), blue(solid(10, 10, Blue));
    auto* low = new zSprite(red.get(), 1, 1, zPoint(0, 0), c.get());
    new zSprite(blue.get(), 2, 2, zPoint(0, 0), c.get());
    auto* a = new zAnimator(low, -1);
    a->startMove(zPoint(10, 0), 100);
    // A new priority means a new place in the context's order. The animator must come through that
    // with its run intact, and be counted once, neither lost nor registered twice.
    low->setPriority(3);
    EXPECT_EQ(low->getAnimator(), a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(c->getAnimationCount(), 1);
    c->update();
    EXPECT_EQ(inkAt(c.get(), 5, 5), Red); // now above the blue one
    // The move began before the change of priority and still ends on time, 10 pixels to the right.
    after(100);
    EXPECT_EQ(low->getPosition(), zPoint(10, 0));
}

TEST_F(SpriteTest, GroupIndicesFollowTheirRules) {
    ContextHolder c(canvasContext(40, 40));
    Held red(solid(4, 4, Red));
    zSpriteGroup g(c.get(), 1);
    auto* a = new zSprite(red.get(), 1, 1, zPoint(0, 0), c.get());
    auto* b = new zSprite(red.get(), 1, 2, zPoint(0, 0), c.get());
    auto* d = new zSprite(red.get(), 1, 3, zPoint(0, 0), c.get());
    // For add, -1 means after the last sprite and 0 means before the first, which gives d, a, b.
    g.add(a, -1);
    g.add(b, -1);
    g.add(d, 0);
    EXPECT_EQ(g.getSprites(), (std::vector<zSprite*>{d, a, b}));
    EXPECT_EQ(g.getSprite(-1), b);
    EXPECT_EQ(g.getSprite(3), nullptr);
    // Negative indices count from the end: with 3 sprites, -3 becomes 0. One further, -4, names
    // nothing and gives -1.
    EXPECT_EQ(g.convToForward(-3), 0);
    EXPECT_EQ(g.convToForward(-4), -1);
    // Adding a member again moves it, and the index is resolved after it has left: of the two
    // remaining, -2 is index 0. The order therefore comes out as before.
    g.add(d, -2); // before the sprite at index 0 of (a, b) once d has left
    EXPECT_EQ(g.getSprites(), (std::vector<zSprite*>{d, a, b}));
    // Removal by index returns the sprite, whereas removal by pointer answers whether it was a
    // member, hence false for the second attempt.
    EXPECT_EQ(g.remove(1), a);
    EXPECT_EQ(a->getGroup(), nullptr);
    EXPECT_EQ(a->getContext(), c.get()); // it stays in its context
    EXPECT_FALSE(g.remove(a));
    delete a;
}

TEST_F(SpriteTest, AddWithAnIndexThatNamesNoPlaceChangesNothing) {
    ContextHolder c(canvasContext(40, 40));
    Held red(solid(4, 4, Red));
    zSpriteGroup g(c.get(), 1);
    zSpriteGroup first(c.get(), 2);
    auto* s = new zSprite(red.get(), 1, 1, zPoint(0, 0), c.get());
    first.add(s, -1);
    // An empty group has no place -5. The index has to be checked before the sprite is taken out
    // of its old group, or it would end up in neither.
    g.add(s, -5);
    EXPECT_EQ(s->getGroup(), &first);
    EXPECT_TRUE(first.inGroup(s));
    EXPECT_FALSE(g.inGroup(s));
    EXPECT_EQ(g.getCount(), 0);
}

TEST_F(SpriteTest, GroupsMoveShowPrioritiseAndOwnTheirSprites) {
    ContextHolder c(canvasContext(60, 60));
    ContextHolder elsewhere(canvasContext(60, 60));
    Held red(solid(4, 4, Red));
    // Made on the heap because the test deletes it to see what becomes of its sprites.
    auto* g = new zSpriteGroup(c.get(), 1);
    auto* a = new zSprite(red.get(), 32700, 1, zPoint(0, 0), nullptr);
    auto* b = new zSprite(red.get(), 10, 2, zPoint(10, 0), elsewhere.get());
    g->add(a, -1);
    g->add(b, -1);
    EXPECT_EQ(a->getContext(), c.get()); // joining moves them into the group's context
    EXPECT_EQ(b->getContext(), c.get());
    EXPECT_EQ(elsewhere->getCount(), 0);
    g->move(5, 5);
    EXPECT_EQ(a->getPosition(), zPoint(5, 5));
    // The group's position follows its sprites, so setting it to (0, 0) shifts them all by -5, -5
    // and b returns to (10, 0).
    EXPECT_EQ(g->getPosition(), zPoint(5, 5));
    g->setPosition(zPoint(0, 0));
    EXPECT_EQ(b->getPosition(), zPoint(10, 0));
    EXPECT_EQ(rectText(g->getBounds()), "0,0,14,4");
    // The change is added to each priority: 10 becomes 110, while 32700 + 100 would be 32800 and
    // is held at 32766.
    g->changePriority(100);
    EXPECT_EQ(a->getPriority(), 32766);
    EXPECT_EQ(b->getPriority(), 110);
    g->setVisible(false);
    EXPECT_FALSE(g->isVisible());
    g->setContext(elsewhere.get());
    EXPECT_EQ(elsewhere->getCount(), 2);
    EXPECT_EQ(c->getCount(), 0);
    // The group deletes its sprites, which unlinks them from the context they were moved to.
    delete g;
    EXPECT_EQ(elsewhere->getCount(), 0);
}

TEST_F(SpriteTest, TransferMovesARangeBetweenGroups) {
    ContextHolder c(canvasContext(40, 40));
    Held red(solid(4, 4, Red));
    zSpriteGroup from(c.get(), 1), to(c.get(), 2);
    std::vector<zSprite*> s;
    for (int i = 0; i < 4; ++i) {
        s.push_back(new zSprite(red.get(), 1, i, zPoint(0, 0), c.get()));
        from.add(s.back(), -1);
    }
    auto* x = new zSprite(red.get(), 1, 9, zPoint(0, 0), c.get());
    to.add(x, -1);
    // The arguments are the place in the target, the source, and the first and last index, both
    // included. Indices 1 to 2 are two sprites, put before x in their old order.
    EXPECT_EQ(to.transfer(0, from, 1, 2), 2);
    EXPECT_EQ(to.getSprites(), (std::vector<zSprite*>{s[1], s[2], x}));
    EXPECT_EQ(from.getSprites(), (std::vector<zSprite*>{s[0], s[3]}));
    // As a place, -1 means at the end; as the last index it means the last sprite, so the whole
    // remainder moves.
    EXPECT_EQ(to.transfer(-1, from, 0, -1), 2); // appends
    EXPECT_EQ(to.getSprites(), (std::vector<zSprite*>{s[1], s[2], x, s[0], s[3]}));
    // Unlike remove, purge also takes the sprites out of the context: of the five inserted, three
    // are left.
    EXPECT_EQ(to.purge(0, 1), 2);
    EXPECT_EQ(c->getCount(), 3);
}

} // namespace
