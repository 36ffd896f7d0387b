// Combo boxes: dropped with the mouse or the keyboard, chosen from with arrows and Enter.
#include "controls_fixture.h"

using namespace wmtest;

namespace {

using Notes = std::vector<std::pair<int, int>>;

class Combos : public Controls {
protected:
    // The height covers the field and the dropped list together. The items keep the order in which
    // they are added, so Quarter is 0, Dollar 1, Five Dollars 2 and Twenty 3. Every combo gets id
    // 9, which is the id in all notes below.
    plat::Window combo(std::uint32_t kind, int height = 120) {
        plat::Window c = control("combobox", kind, plat::Rect{20, 20, 160, height}, 9);
        for (const char* item : {"Quarter", "Dollar", "Five Dollars", "Twenty"})
            plat::sendMessage(c, plat::ComboMsg::AddString, 0,
                              reinterpret_cast<plat::LParam>(item));
        commands();
        return c;
    }
    static plat::LResult current(plat::Window c) {
        return plat::sendMessage(c, plat::ComboMsg::GetCurSel, 0, 0);
    }
    // Presses scripted before the loop that takes them runs.
    void script(plat::Window at, plat::Point p, std::initializer_list<std::uint32_t> keys) {
        // The click and all keys are queued before the single pump, so the keys are already
        // waiting once the click has dropped the list. The keys go to the focused window, so a
        // test has to set the focus first.
        backend.injectButton(at, plat::MouseButton::Left, true, p);
        backend.injectButton(at, plat::MouseButton::Left, false, p);
        for (std::uint32_t k : keys) {
            backend.injectKey(nullptr, k, true);
            backend.injectKey(nullptr, k, false);
        }
        pump();
    }
};

} // namespace

TEST_F(Combos, ADroppedListIsChosenFromWithArrowsAndEnter) {
    plat::Window c = combo(plat::ComboStyle::DropDownList);
    // Only the field shows; the rest of the height is the dropped list's.
    EXPECT_LT(plat::windowRect(c).height(), 40);
    plat::setFocus(c);
    commands();
    script(c, plat::Point{10, 5}, {plat::Key::Down, plat::Key::Down, plat::Key::Return});
    // Nothing is selected at the start, so the first Down goes to item 0 and the second to item 1.
    // Each step sends its own SelChange, even before Enter confirms the choice.
    EXPECT_EQ(current(c), 1);
    EXPECT_EQ(plat::windowText(c), "Dollar");
    EXPECT_EQ(plat::sendMessage(c, plat::ComboMsg::GetDroppedState, 0, 0), 0);
    EXPECT_EQ(commands(), (Notes{{9, plat::ComboNote::DropDown},
                                 {9, plat::ComboNote::SelChange},
                                 {9, plat::ComboNote::SelChange},
                                 {9, plat::ComboNote::SelEndOk},
                                 {9, plat::ComboNote::CloseUp}}));
    // The list must give the mouse back when it closes, or later clicks elsewhere would still go
    // to it.
    EXPECT_EQ(plat::captureWindow(), nullptr);
}

TEST_F(Combos, EscapePutsTheSelectionBack) {
    plat::Window c = combo(plat::ComboStyle::DropDownList);
    plat::sendMessage(c, plat::ComboMsg::SetCurSel, 2, 0);
    plat::setFocus(c);
    commands();
    script(c, plat::Point{10, 5}, {plat::Key::Up, plat::Key::Escape});
    // Up moves the selection from 2 to 1 while the list is open, and Escape restores the 2 it had
    // when the list was dropped.
    EXPECT_EQ(current(c), 2);
    Notes notes = commands();
    ASSERT_GE(notes.size(), 2u);
    // Only the last two notes are pinned down: the cancel has to come before the close, whatever
    // was reported while the list was open.
    EXPECT_EQ(notes[notes.size() - 2], (std::pair<int, int>{9, plat::ComboNote::SelEndCancel}));
    EXPECT_EQ(notes.back(), (std::pair<int, int>{9, plat::ComboNote::CloseUp}));
}

TEST_F(Combos, TheKeyboardAloneDropsAndChooses) {
    plat::Window c = combo(plat::ComboStyle::DropDownList);
    plat::setFocus(c);
    // Closed, the arrows step through the items.
    key(plat::Key::Down);
    key(plat::Key::Down);
    // From no selection the two presses give items 0 and 1, the same steps as in the dropped list.
    EXPECT_EQ(current(c), 1);
    // F4 drops the list; End and Enter choose the last item.
    for (std::uint32_t k : {plat::Key::F4, plat::Key::End, plat::Key::Return}) {
        backend.injectKey(nullptr, k, true);
        backend.injectKey(nullptr, k, false);
    }
    pump();
    EXPECT_EQ(current(c), 3);
    // Typing a letter finds an item.
    type("q");
    // The key arrives as a small q and still finds Quarter, so the search ignores case.
    EXPECT_EQ(current(c), 0);
}

TEST_F(Combos, AClickInTheDroppedListChoosesTheItemUnderIt) {
    plat::Window c = combo(plat::ComboStyle::DropDown);
    plat::Window edit = plat::dlgItem(c, plat::comboEditId);
    ASSERT_NE(edit, nullptr);
    plat::setFocus(edit);
    commands();
    plat::Rect r = plat::windowRect(c);
    int itemHeight = static_cast<int>(plat::sendMessage(c, plat::ComboMsg::GetItemHeight, 0, 0));
    // The arrow button is at the right of the field; the list opens just below the field.
    plat::Point arrow{r.width() - 6, 5};
    // This point is on the screen, while the arrow is relative to the combo. Item 2 begins two
    // item heights below the field, and half a height more aims at its middle: with items 16 high
    // that is 32 + 8 = 40 below, between 32 and 48.
    plat::Point third{r.left + 10, r.bottom + 2 * itemHeight + itemHeight / 2};
    backend.injectButton(c, plat::MouseButton::Left, true, arrow);
    backend.injectButton(c, plat::MouseButton::Left, false, arrow);
    // The list lies outside the combo's own window, so these events are given by screen position
    // and find the window under them.
    backend.injectScreenMove(third);
    backend.injectScreenButton(plat::MouseButton::Left, true, third);
    backend.injectScreenButton(plat::MouseButton::Left, false, third);
    pump();
    EXPECT_EQ(current(c), 2);
    EXPECT_EQ(plat::windowText(edit), "Five Dollars");
    EXPECT_EQ(plat::windowText(c), "Five Dollars");
}

TEST_F(Combos, TypingInTheEditIsReportedAsTheCombosChange) {
    plat::Window c = combo(plat::ComboStyle::DropDown);
    plat::Window edit = plat::dlgItem(c, plat::comboEditId);
    plat::setFocus(edit);
    Notes focus = commands();
    // The edit is a child of the combo, but the parent hears of its focus under the combo's id and
    // with the combo's code.
    EXPECT_EQ(focus, (Notes{{9, plat::ComboNote::SetFocus}}));
    type("7");
    EXPECT_EQ(commands(),
              (Notes{{9, plat::ComboNote::EditUpdate}, {9, plat::ComboNote::EditChange}}));
    // Down in the edit takes the next item into it.
    key(plat::Key::Down);
    // The typed 7 selected no item, so Down starts at the first one and replaces the text with it.
    EXPECT_EQ(plat::windowText(edit), "Quarter");
    plat::setFocus(parent);
    Notes after = commands();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back(), (std::pair<int, int>{9, plat::ComboNote::KillFocus}));
    // The edit's limit and selection are the combo's.
    plat::sendMessage(c, plat::ComboMsg::LimitText, 3, 0);
    // The start is packed in the low word and the end in the high word, here 1 and 4. An end of 4
    // is still reachable after the limit of 3, so the limit leaves text already present uncut.
    plat::sendMessage(c, plat::ComboMsg::SetEditSel, 0, 1 | (4 << 16));
    auto sel = static_cast<std::uint32_t>(plat::sendMessage(c, plat::ComboMsg::GetEditSel, 0, 0));
    EXPECT_EQ(sel, 1u | (4u << 16));
}

TEST_F(Combos, ASimpleComboShowsItsListAlways) {
    plat::Window c = combo(plat::ComboStyle::Simple, 120);
    EXPECT_EQ(plat::windowRect(c).height(), 120);
    std::vector<plat::Window> parts = plat::childWindows(c);
    // The two children are the edit and the list, and the second one is the list.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_TRUE(plat::isWindowVisible(parts[1]));
    EXPECT_EQ(plat::sendMessage(c, plat::ComboMsg::ShowDropDown, 1, 0), 1);
    // The request to drop is accepted with 1, yet the state stays 0, because a list that is always
    // shown never counts as dropped.
    EXPECT_EQ(plat::sendMessage(c, plat::ComboMsg::GetDroppedState, 0, 0), 0);
}

TEST_F(Combos, AScrollBarAskedForIsTheListsNotTheFields) {
    plat::Window plain = combo(plat::ComboStyle::DropDownList);
    plat::Window scrolled = combo(plat::ComboStyle::DropDownList | plat::Style::VScroll);
    // The style is taken off the combo itself. Left there, a bar would take room from the field
    // and make its client area narrower than that of the plain combo.
    EXPECT_FALSE(plat::windowStyle(scrolled) & plat::Style::VScroll);
    EXPECT_EQ(plat::clientRect(scrolled).width(), plat::clientRect(plain).width());
    EXPECT_EQ(plat::windowRect(scrolled).height(), plat::windowRect(plain).height());
}
