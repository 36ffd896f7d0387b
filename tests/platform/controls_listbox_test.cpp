// List boxes chosen from with the keyboard and the mouse.
#include "controls_fixture.h"
#include "plat/scrollbar.h"

using namespace wmtest;

namespace {

using Notes = std::vector<std::pair<int, int>>;

// Each test fills one list through these helpers, drives it with the fixture's keys and clicks,
// and compares the list's own answers and the notes its parent received.
class Lists : public Controls {
protected:
    plat::Window list(std::uint32_t style, std::initializer_list<const char*> items) {
        // The rectangle's last two numbers act as a width and a height. The control's id is 4,
        // which is why each expected note below starts with 4.
        plat::Window l = control("listbox", style | plat::ListStyle::NoIntegralHeight,
                                 plat::Rect{10, 10, 150, 100}, 4);
        for (const char* item : items)
            plat::sendMessage(l, plat::ListMsg::AddString, 0, reinterpret_cast<plat::LParam>(item));
        // Taking the focus may itself be reported to the parent, so commands() is called
        // afterwards and its result dropped. A test then sees the notes it caused itself.
        plat::setFocus(l);
        commands();
        return l;
    }
    // Gives the index from 0, or ListErr while nothing is selected.
    static plat::LResult current(plat::Window l) {
        return plat::sendMessage(l, plat::ListMsg::GetCurSel, 0, 0);
    }
    // Asks each item in turn, so the indices come out ascending whatever order they were selected
    // in. An empty list gives an empty vector.
    static std::vector<int> selected(plat::Window l) {
        std::vector<int> out;
        auto n = plat::sendMessage(l, plat::ListMsg::GetCount, 0, 0);
        for (int i = 0; i < n; ++i) {
            if (plat::sendMessage(l, plat::ListMsg::GetSel, static_cast<plat::WParam>(i), 0) > 0)
                out.push_back(i);
        }
        return out;
    }
    std::string textAt(plat::Window l, int i) {
        // GetText is given no buffer size, so an item used here must fit in 64 bytes with its
        // terminator. The zero fill leaves an empty string if nothing is written.
        char buffer[64] = {};
        plat::sendMessage(l, plat::ListMsg::GetText, static_cast<plat::WParam>(i),
                          reinterpret_cast<plat::LParam>(buffer));
        return buffer;
    }
};

// The tests depend on this order: the two items beginning with B are neighbours at 1 and 2, and
// the last index is 4.
const std::initializer_list<const char*> machines = {"Apple Tree", "Bell Ringer", "Big Bar",
                                                     "Cherry Bomb", "Diamond Mine"};

} // namespace

TEST_F(Lists, ArrowsHomeAndEndMoveTheSelection) {
    plat::Window l = list(plat::ListStyle::Notify, machines);
    EXPECT_EQ(current(l), plat::ListErr);
    // With nothing selected, the first Down lands on item 0 rather than 1.
    key(plat::Key::Down);
    EXPECT_EQ(current(l), 0);
    key(plat::Key::Down);
    key(plat::Key::Down);
    EXPECT_EQ(current(l), 2);
    key(plat::Key::Up);
    EXPECT_EQ(current(l), 1);
    key(plat::Key::End);
    EXPECT_EQ(current(l), 4);
    key(plat::Key::Down); // stays at the end, and nothing changes
    key(plat::Key::Home);
    EXPECT_EQ(current(l), 0);
    // Three Downs, one Up, End and Home make six changes. The Down pressed on item 4 adds no note,
    // and a seventh entry here would mean it had.
    EXPECT_EQ(commands(), Notes(6, {4, plat::ListNote::SelChange}));
}

TEST_F(Lists, WithoutTheNotifyStyleTheParentHearsOnlyOfTheFocus) {
    plat::Window l = list(0, machines);
    key(plat::Key::Down);
    EXPECT_EQ(current(l), 0);
    // Moving the focus away gives the parent one note, while the selection change before it gave
    // none.
    plat::setFocus(parent);
    EXPECT_EQ(commands(), (Notes{{4, plat::ListNote::KillFocus}}));
}

TEST_F(Lists, TypingFindsAnItemByItsFirstLetters) {
    plat::Window l = list(plat::ListStyle::Notify, machines);
    type("b");
    EXPECT_EQ(current(l), 1);
    // Letting the clock run on ends the search in progress. Without it the second "b" would join
    // the first and look for "bb".
    backend.advance(1500);
    type("b"); // the next item with that letter
    EXPECT_EQ(current(l), 2);
    backend.advance(1500);
    // The search goes on from item 2 past the end and comes back to "Bell Ringer" at 1. "Big Bar"
    // fails at the second letter.
    type("bel"); // letters typed together spell one search
    EXPECT_EQ(current(l), 1);
    backend.advance(1500);
    type("z"); // nothing begins with it
    EXPECT_EQ(current(l), 1);
}

TEST_F(Lists, AClickSelectsAndADoubleClickIsReported) {
    plat::Window l = list(plat::ListStyle::Notify, machines);
    plat::Rect item{};
    ASSERT_EQ(
        plat::sendMessage(l, plat::ListMsg::GetItemRect, 3, reinterpret_cast<plat::LParam>(&item)),
        0);
    // The point is in the list's client coordinates, one pixel below the top of row 3 so that it
    // falls inside that row.
    plat::Point p{5, item.top + 1};
    click(l, p);
    EXPECT_EQ(current(l), 3);
    // The clock is not advanced between the clicks, so this one counts as the second half of a
    // double click. Item 3 is already selected, hence no second SelChange.
    click(l, p);
    EXPECT_EQ(commands(),
              (Notes{{4, plat::ListNote::SelChange}, {4, plat::ListNote::DoubleClicked}}));
}

TEST_F(Lists, MultipleSelectionTogglesWithTheSpaceBar) {
    plat::Window l = list(plat::ListStyle::MultipleSel, machines);
    // The caret starts on item 0, so Space selects it without any movement. The two Downs then
    // move the caret to 2 and leave item 1 unselected.
    key(plat::Key::Space);
    key(plat::Key::Down);
    key(plat::Key::Down);
    key(plat::Key::Space);
    EXPECT_EQ(selected(l), (std::vector<int>{0, 2}));
    key(plat::Key::Space);
    EXPECT_EQ(selected(l), (std::vector<int>{0}));
    EXPECT_EQ(plat::sendMessage(l, plat::ListMsg::GetCaretIndex, 0, 0), 2);
    // A single-selection message is refused.
    EXPECT_EQ(plat::sendMessage(l, plat::ListMsg::SetCurSel, 1, 0), plat::ListErr);
}

TEST_F(Lists, ExtendedSelectionGrowsWithShift) {
    plat::Window l = list(plat::ListStyle::ExtendedSel, machines);
    // This Down selects item 0 and makes it the fixed end of the range. Two more with Shift held
    // stretch the range to 2.
    key(plat::Key::Down);
    keyDown(plat::Key::Shift);
    key(plat::Key::Down);
    key(plat::Key::Down);
    keyUp(plat::Key::Shift);
    EXPECT_EQ(selected(l), (std::vector<int>{0, 1, 2}));
    key(plat::Key::Down); // without Shift it starts again
    EXPECT_EQ(selected(l), (std::vector<int>{3}));
    // The range is packed into one value, first item in the low word and last in the high word: 0
    // | (1 << 16) means items 0 to 1. They join item 3, which stays selected.
    plat::sendMessage(l, plat::ListMsg::SelItemRange, 1, 0 | (1 << 16));
    EXPECT_EQ(selected(l), (std::vector<int>{0, 1, 3}));
}

TEST_F(Lists, SortedListsAndFinding) {
    // Sorted, the four become Apple 0, apricot 1, banana 2 and cherry 3, whatever order they were
    // added in.
    plat::Window l = list(plat::ListStyle::Sort, {"cherry", "Apple", "banana", "apricot"});
    EXPECT_EQ(textAt(l, 0), "Apple");
    EXPECT_EQ(textAt(l, 1), "apricot");
    EXPECT_EQ(textAt(l, 3), "cherry");
    // The start is the item before the first one tried: -1 begins at item 0, and 0 begins at item
    // 1. From 1 the search tries 2 and 3, then wraps to "Apple" at 0.
    auto find = [&](std::uint32_t msg, int start, const char* what) {
        return plat::sendMessage(l, msg, static_cast<plat::WParam>(start),
                                 reinterpret_cast<plat::LParam>(what));
    };
    EXPECT_EQ(find(plat::ListMsg::FindString, -1, "AP"), 0);
    EXPECT_EQ(find(plat::ListMsg::FindString, 0, "ap"), 1);
    EXPECT_EQ(find(plat::ListMsg::FindString, 1, "ap"), 0); // wraps round
    // The exact search ignores case as the prefix search does, but needs the whole string, so "ap"
    // matches nothing.
    EXPECT_EQ(find(plat::ListMsg::FindStringExact, -1, "ap"), plat::ListErr);
    EXPECT_EQ(find(plat::ListMsg::FindStringExact, -1, "BANANA"), 2);
    EXPECT_EQ(plat::sendMessage(l, plat::ListMsg::DeleteString, 9, 0), plat::ListErr);
    // A deletion answers with the number of items left, 3 of 4, and the later items move down by
    // one.
    EXPECT_EQ(plat::sendMessage(l, plat::ListMsg::DeleteString, 0, 0), 3);
    EXPECT_EQ(textAt(l, 0), "apricot");
}

TEST_F(Lists, OwnerDrawnItemsAreMeasuredDrawnAndDeletedByTheParent) {
    // The handler below captures nothing and so reaches these as statics. They outlive the test,
    // so they are emptied before use.
    static std::vector<plat::DrawItemInfo> drawn;
    static std::vector<std::uintptr_t> deleted;
    drawn.clear();
    deleted.clear();
    // Set before the list is made, so that the parent can answer when the list asks for its item
    // height. Returning true with out set answers the message.
    override_() = [](plat::Window, std::uint32_t m, plat::WParam, plat::LParam l,
                     plat::LResult& out) {
        if (m == plat::Msg::MeasureItem) {
            reinterpret_cast<plat::MeasureItemInfo*>(l)->height = 30;
            out = 1;
            return true;
        }
        if (m == plat::Msg::DrawItem)
            drawn.push_back(*reinterpret_cast<const plat::DrawItemInfo*>(l));
        if (m == plat::Msg::DeleteItem)
            deleted.push_back(reinterpret_cast<const plat::DeleteItemInfo*>(l)->data);
        return false;
    };
    plat::Window l =
        control("listbox", plat::ListStyle::OwnerDrawFixed | plat::ListStyle::NoIntegralHeight,
                plat::Rect{10, 10, 150, 100}, 4);
    EXPECT_EQ(plat::sendMessage(l, plat::ListMsg::GetItemHeight, 0, 0), 30);
    // Without strings an item is its data.
    plat::sendMessage(l, plat::ListMsg::AddString, 0, 1001);
    plat::sendMessage(l, plat::ListMsg::AddString, 0, 1002);
    plat::sendMessage(l, plat::ListMsg::SetCurSel, 1, 0);
    // The search compares the data value itself here, so 1002 is found at index 1.
    EXPECT_EQ(plat::sendMessage(l, plat::ListMsg::FindString, static_cast<plat::WParam>(-1), 1002),
              1);
    pump();
    ASSERT_GE(drawn.size(), 2u);
    // The last drawing recorded is of item 1. At 30 pixels an item, its top is 1 * 30 = 30.
    const plat::DrawItemInfo& second = drawn[drawn.size() - 1];
    EXPECT_EQ(second.itemId, 1u);
    EXPECT_EQ(second.data, 1002u);
    EXPECT_EQ(second.rect.top, 30);
    EXPECT_TRUE(second.state & plat::ItemState::Selected);
    EXPECT_EQ(second.controlType, plat::OwnerDraw::ListBox);
    plat::sendMessage(l, plat::ListMsg::ResetContent, 0, 0);
    EXPECT_EQ(deleted, (std::vector<std::uintptr_t>{1001, 1002}));
    override_() = nullptr;
}

TEST_F(Lists, TheListsOwnBarFollowsItsTopItem) {
    plat::Window l = control("listbox", plat::ListStyle::NoIntegralHeight | plat::Style::VScroll,
                             plat::Rect{10, 10, 150, 100}, 4);
    for (int i = 0; i < 20; ++i) {
        std::string item = "Machine " + std::to_string(i);
        plat::sendMessage(l, plat::ListMsg::AddString, 0,
                          reinterpret_cast<plat::LParam>(item.c_str()));
    }
    plat::ScrollInfo info{plat::ScrollMask::All};
    ASSERT_TRUE(plat::scrollInfo(l, plat::ScrollBarKind::Vert, info));
    // The range runs over item indices, so 20 items give a maximum of 19.
    EXPECT_EQ(info.max, 19);
    EXPECT_GT(info.page, 0u);
    EXPECT_EQ(info.pos, 0);
    // The bar's line-down moves the list, and the bar with it.
    plat::sendMessage(l, plat::Msg::VScroll, plat::ScrollCode::LineDown, 0);
    EXPECT_EQ(plat::sendMessage(l, plat::ListMsg::GetTopIndex, 0, 0), 1);
    ASSERT_TRUE(plat::scrollInfo(l, plat::ScrollBarKind::Vert, info));
    EXPECT_EQ(info.pos, 1);
    // Going to the last item with the keyboard scrolls too.
    plat::setFocus(l);
    key(plat::Key::End);
    ASSERT_TRUE(plat::scrollInfo(l, plat::ScrollBarKind::Vert, info));
    EXPECT_EQ(info.pos, plat::sendMessage(l, plat::ListMsg::GetTopIndex, 0, 0));
    // A top index above 10 leaves at most 9 of the 20 items from there to the end.
    EXPECT_GT(info.pos, 10);
}
