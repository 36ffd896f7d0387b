// Owner-drawn controls: the platform's draw, measure and delete records reach the wrappers'
// handlers through the parent's window procedure.
#include "plat/controls.h"
#include "WindowFixture.h"
#include "zButton.h"
#include "zComboBox.h"
#include "zGraphics.h"
#include "zListBox.h"

namespace {

// Keeps a record of every request to draw and paints nothing. Of the graphics it notes only
// whether there was one, so no pointer is kept beyond the call.
struct DrawnButton : zButton {
    DrawnButton(zWindow* parent, int id)
        : zButton(parent, zRect(10, 10, 90, 40), BS_OWNERDRAW, id, zString("Spin"), true, true) {}
    void onDraw(zGraphics* g, const zRect& area, bool entire, bool isDefault, int state) override {
        drawn.push_back({area, entire, isDefault, state, g != nullptr});
    }
    struct Call {
        zRect area;
        bool entire, isDefault;
        int state;
        bool graphics;
    };
    std::vector<Call> drawn;
};

// The fixed-height style asks for one height for all items, here 24. Drawing and deletion are
// recorded with the item's index and data, so a test can check which items were meant.
struct DrawnList : zListBox {
    DrawnList(zWindow* parent, int id)
        : zListBox(parent, zRect(10, 50, 150, 150), id, true, false, false, true, true, SEL_SINGLE,
                   DRAW_OWNERFIXED, false, false) {}
    int onItemMeasure(short, unsigned long) override { return 24; }
    void onItemDraw(zGraphics*, const zRect& area, bool, int state, short item,
                    unsigned long data) override {
        drawn.push_back({item, data, area.top, state});
    }
    void onItemDelete(short item, unsigned long data) override { deleted.push_back({item, data}); }
    struct Call {
        short item;
        unsigned long data;
        long top;
        int state;
    };
    std::vector<Call> drawn;
    std::vector<std::pair<short, unsigned long>> deleted;
};

class OwnerDraw : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        parent = new Probe(nullptr, plat::Style::Visible, 0, zRect(0, 0, 300, 200));
    }
    Probe* parent = nullptr;
};

} // namespace

TEST_F(OwnerDraw, AnOwnerDrawnButtonDrawsItselfThroughItsWrapper) {
    auto* b = new DrawnButton(parent, 4);
    // The first drawing happens only when the queued paint message is handled.
    pump();
    ASSERT_FALSE(b->drawn.empty());
    // A reference into the vector, which may move its contents when it grows; it is not to be read
    // after the next pump().
    const DrawnButton::Call& first = b->drawn.back();
    EXPECT_TRUE(first.graphics);
    EXPECT_TRUE(first.entire);
    EXPECT_FALSE(first.isDefault);
    // The area is in the button's own coordinates: 90 - 10 = 80 wide and 40 - 10 = 30 high.
    EXPECT_EQ(first.area.right, 80);
    EXPECT_EQ(first.area.bottom, 30);
    EXPECT_EQ(first.state & zWindow::DRAW_SELECTED, 0);
    // Held down, it is drawn selected, with the focus.
    backend.injectButton(nativeOf(b), plat::MouseButton::Left, true, plat::Point{5, 5});
    pump();
    EXPECT_TRUE(b->drawn.back().state & zWindow::DRAW_SELECTED);
    EXPECT_TRUE(b->drawn.back().state & zWindow::DRAW_FOCUS);
    b->setEnable(false);
    pump();
    EXPECT_TRUE(b->drawn.back().state & zWindow::DRAW_DISABLED);
}

TEST_F(OwnerDraw, OwnerDrawnListItemsAreMeasuredDrawnAndDeletedByTheWrapper) {
    auto* l = new DrawnList(parent, 5);
    // The list measured its items while it was made, before the wrapper took it over; the
    // wrapper measures again.
    l->recalcItemHeight(-1);
    // This overload takes a number instead of text. The list hands it back as the item's data when
    // it draws or deletes the item.
    l->add(101ul);
    l->add(202ul);
    l->select(1);
    pump();
    ASSERT_GE(l->drawn.size(), 2u);
    // Items are drawn from top to bottom, so the last record belongs to item 1. Its top is one
    // item height down, which shows that the 24 from onItemMeasure is in use.
    const DrawnList::Call& second = l->drawn.back();
    EXPECT_EQ(second.item, 1);
    EXPECT_EQ(second.data, 202ul);
    EXPECT_EQ(second.top, 24); // the measured height
    EXPECT_TRUE(second.state & zWindow::DRAW_SELECTED);
    // Clearing reports each item once, in index order and with its data, which is a handler's
    // chance to free what the data refers to.
    l->clear();
    EXPECT_EQ(l->deleted, (std::vector<std::pair<short, unsigned long>>{{0, 101}, {1, 202}}));
}
