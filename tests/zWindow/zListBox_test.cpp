// The list box wrapper over the platform's list box.
#include "plat/controls.h"
#include "WindowFixture.h"
#include "zListBox.h"

namespace {

// Each test starts with a visible parent window, since the lists are its children and report to
// it. The parent is a Probe, whose record holds the commands it hears.
class ListBox : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        parent = new Probe(nullptr, plat::Style::Visible, 0, zRect(0, 0, 300, 200));
    }
    // Only the selection mode, sorting and id vary between the tests. The id matters when two
    // lists share the parent, and it comes back in the notifications.
    zListBox* make(zListBox::SELMODE mode, bool sort = false, int id = 6) {
        return new zListBox(parent, zRect(10, 10, 150, 110), id, true, sort, false, true, true,
                            mode, zListBox::DRAW_NORMAL, false, false);
    }
    Probe* parent = nullptr;
};

} // namespace

TEST_F(ListBox, ItemsTheirTextAndData) {
    zListBox* l = make(zListBox::SEL_SINGLE, true);
    // add answers the index at which the item ended up, or -1 if it was refused.
    EXPECT_EQ(l->add(zString("Plum")), 0);
    EXPECT_EQ(l->add(zString("Cherry")), 0);  // sorted
    EXPECT_EQ(l->add(zString("Bar"), 5), -1); // past the end
    // An explicit position wins over sorting: the list becomes Cherry, Bell, Plum, although Bell
    // would sort first.
    EXPECT_EQ(l->add(zString("Bell"), 1), 1);
    EXPECT_EQ(l->getCount(), 3);
    EXPECT_EQ(l->getText(1), zString("Bell"));
    // An index past the end gives an empty string.
    EXPECT_EQ(l->getText(7), zString());
    l->setItem(2, 77);
    EXPECT_EQ(l->getItem(2), 77ul);
    l->remove(0);
    EXPECT_EQ(l->getText(0), zString("Bell"));
    l->clear();
    EXPECT_EQ(l->getCount(), 0);
}

TEST_F(ListBox, FindingByTextAndByData) {
    zListBox* l = make(zListBox::SEL_SINGLE);
    for (const char* s : {"Lucky 7", "Lucky Bar", "Triple"})
        l->add(zString(s));
    l->setItem(0, 500);
    l->setItem(1, 100);
    l->setItem(2, 500);
    // The search begins after the given index, so -1 starts at the top and 0 finds the next match.
    // It ignores case; with false the start of an item's text is enough, with true the whole text
    // has to match.
    EXPECT_EQ(l->findString(zString("lucky"), -1, false), 0);
    EXPECT_EQ(l->findString(zString("lucky"), 0, false), 1);
    EXPECT_EQ(l->findString(zString("lucky"), 0, true), -1);
    // Data is compared as data, in a list that keeps strings too.
    EXPECT_EQ(l->findData(500, -1), 0);
    EXPECT_EQ(l->findData(500, 0), 2);
    // Starting after the last item, the search wraps round to the top and finds index 1.
    EXPECT_EQ(l->findData(100, 2), 1);
    EXPECT_EQ(l->findData(42, -1), -1);
}

TEST_F(ListBox, SelectionOfSingleAndMultipleLists) {
    zListBox* single = make(zListBox::SEL_SINGLE, false, 6);
    zListBox* multi = make(zListBox::SEL_MULTIPLE, false, 7);
    for (zListBox* l : {single, multi})
        for (const char* s : {"a", "b", "c", "d"})
            l->add(zString(s));
    EXPECT_FALSE(single->isMulti());
    EXPECT_TRUE(multi->isMulti());
    single->select(2);
    EXPECT_TRUE(single->isSelected(2));
    EXPECT_EQ(single->getSelected(), 2);
    single->select(0, 3, true); // a single-selection list ignores ranges
    EXPECT_FALSE(single->isSelected(0));
    EXPECT_TRUE(single->isSelected(2));
    multi->select(1, 2, true);
    EXPECT_FALSE(multi->isSelected(0));
    EXPECT_TRUE(multi->isSelected(1));
    EXPECT_TRUE(multi->isSelected(2));
    // On a multiple list the single-index select only moves the caret. It leaves the item
    // unselected, and getSelected then answers the caret.
    multi->select(3);
    EXPECT_EQ(multi->getSelected(), 3); // the caret
    EXPECT_FALSE(multi->isSelected(3));
}

TEST_F(ListBox, ItemBoundsTopIndexAndWidth) {
    zListBox* l = make(zListBox::SEL_SINGLE);
    for (int i = 0; i < 20; ++i)
        l->add(zString(std::to_string(i).c_str()));
    zRect first = l->getItemBounds(0);
    EXPECT_EQ(first.top, 0);
    EXPECT_GT(first.bottom, 0);
    // No item 40 exists, and the bounds of a missing item are all zero.
    zRect none = l->getItemBounds(40);
    EXPECT_EQ(none.left, 0);
    EXPECT_EQ(none.right, 0);
    EXPECT_EQ(none.bottom, 0);
    l->makeVisible(5);
    EXPECT_EQ(l->getTopIndex(), 5);
    l->setScrollWidth(400);
    EXPECT_EQ(l->getScrollWidth(), 400);
    l->setItemHeight(0, 20);
    // Bounds are relative to the visible area and item 5 is at its top, so item 1 lies four rows
    // above it: -4 * 20 = -80.
    EXPECT_EQ(l->getItemBounds(1).top, (1 - 5) * 20);
}

// Sends the parent the message a native list would send and reads what its handler hears: the
// list's id and the library's own code. A notification without a library code, such as 99, must
// produce no command.
TEST_F(ListBox, NotificationsBecomeLibraryCodes) {
    zListBox* l = make(zListBox::SEL_SINGLE);
    l->add(zString("x"));
    struct Case {
        int native;
        std::string heard;
    };
    const Case cases[] = {
        {plat::ListNote::DoubleClicked, "command 6 256"},
        {plat::ListNote::ErrSpace, "command 6 257"},
        {plat::ListNote::SelCancel, "command 6 258"},
        {plat::ListNote::SelChange, "command 6 259"},
        {plat::ListNote::KillFocus, "command 6 260"},
        {plat::ListNote::SetFocus, "command 6 261"},
        {99, ""},
    };
    for (const Case& c : cases) {
        parent->record.clear();
        // The low word carries the list's id and the high word the notification. Narrowing to 16
        // bits first keeps a negative code from setting bits above the high word.
        send(parent, plat::Msg::Command,
             6 | static_cast<plat::WParam>(static_cast<std::uint16_t>(c.native)) << 16,
             reinterpret_cast<plat::LParam>(nativeOf(l)));
        EXPECT_EQ(parent->record,
                  c.heard.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.heard})
            << c.native;
    }
}
