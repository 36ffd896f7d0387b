// One coin of a cash out on its own in a sprite context: out of the slot row by row, down to
// the floor, along it for its distance, and put at the end of its way at once.
#include <memory>
#include <vector>

#include "GameFixture.h"
#include "SpriteFixture.h"
#include "zCoinSprite.h"
#include "zRandom.h"

namespace {

constexpr int kW = 10, kH = 8;
constexpr int kSlotY = 100, kFloorY = 140, kReferenceBottom = 200;
constexpr int kX = 50;

class CoinSpriteTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        canvas.reset(solid(320, 240, Black));
        context = std::make_unique<zSpriteContext>(canvas.get());
        face.reset(solid(kW, kH, Yellow));
    }
    void TearDown() override {
        coin.reset();
        context.reset();
        face.reset();
        canvas.reset();
        GameTest::TearDown();
    }
    void make(int stepX, int stepY, int travel, int priority = 17) {
        coin = std::make_unique<zCoinSprite>(face.get(), priority, 0x4028, kX, kSlotY, kFloorY,
                                             context.get(), 0x4014, kReferenceBottom, stepX, stepY,
                                             travel);
    }
    struct Freed {
        void operator()(zBitMap* b) const { b->free(); }
    };
    std::unique_ptr<zBitMap, Freed> canvas, face;
    std::unique_ptr<zSpriteContext> context;
    std::unique_ptr<zCoinSprite> coin;
    zRandom random{4020};
};

TEST_F(CoinSpriteTest, ComesOutOfTheSlotFallsAndSlidesItsDistance) {
    make(-4, 3, -10);
    EXPECT_FALSE(coin->isVisible()) << "nothing of it is out yet";
    EXPECT_EQ(coin->slotOffset, kReferenceBottom - kSlotY);
    EXPECT_EQ(coin->floorOffset, kReferenceBottom - kFloorY);

    // Out of the slot: its lower rows hang below the slot's edge, more each tick.
    int x = kX;
    for (int shown : {3, 6, 8}) {
        coin->tick(random, kReferenceBottom);
        ASSERT_TRUE(coin->isVisible());
        EXPECT_EQ(coin->emerged, shown);
        EXPECT_EQ(coin->getClip(), zRect(0, kH - shown, kW, kH)) << shown;
        const zRect b = coin->getBounds();
        EXPECT_EQ(b.top, kSlotY);
        EXPECT_EQ(b.height(), shown);
        const int shake = b.left - x;
        EXPECT_TRUE(shake != 0 && shake >= -3 && shake <= 3) << shake;
        x = b.left;
    }
    // Down to the floor, shaking on the way; the last step stops on the floor.
    std::vector<int> tops;
    while (coin->getBounds().bottom < kFloorY) {
        coin->tick(random, kReferenceBottom);
        const zRect b = coin->getBounds();
        const int shake = b.left - x;
        EXPECT_TRUE(shake != 0 && shake >= -3 && shake <= 3) << shake;
        x = b.left;
        tops.push_back(b.top);
        ASSERT_LT(tops.size(), 20u);
    }
    EXPECT_EQ(tops.front(), kSlotY + 3);
    EXPECT_EQ(tops.back(), kFloorY - kH);
    EXPECT_EQ(tops.size(), 11u); // 10 steps of 3, then the 2 left to the floor
    EXPECT_EQ(coin->done, 0);

    // Along the floor by stepX until past its distance: 4, 8, 12 > 10.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(coin->done, 0);
        coin->tick(random, kReferenceBottom);
        EXPECT_EQ(coin->getBounds().left, x - 4 * i);
        EXPECT_EQ(coin->getBounds().top, kFloorY - kH);
    }
    EXPECT_EQ(coin->travelled, -12);
    EXPECT_EQ(coin->done, 1);
    const zRect rested = coin->getBounds();
    coin->tick(random, kReferenceBottom);
    EXPECT_EQ(coin->getBounds(), rested);
    // The end of the cash out leaves a coin that came to rest where it is.
    coin->rest(kReferenceBottom);
    EXPECT_EQ(coin->getBounds(), rested);
}

TEST_F(CoinSpriteTest, RestPutsACoinOnTheFloorAtTheEndOfItsTravel) {
    for (int ticks : {0, 1, 6}) {
        SCOPED_TRACE(ticks);
        make(6, 4, 33, 20);
        coin->setPriority(40);
        for (int i = 0; i < ticks; ++i)
            coin->tick(random, kReferenceBottom);
        // The cabinet was laid out 10 pixels lower meanwhile: the floor moved with it.
        coin->rest(kReferenceBottom + 10);
        EXPECT_TRUE(coin->isVisible());
        EXPECT_EQ(coin->getClip(), zRect(0, 0, kW, kH));
        EXPECT_EQ(coin->getPriority(), 20);
        EXPECT_EQ(coin->getBounds(), zRect(kX + 33, kFloorY + 10 - kH, kX + 33 + kW, kFloorY + 10));
        EXPECT_EQ(coin->done, 1);
    }
}

} // namespace
