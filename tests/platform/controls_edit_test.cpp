// Edit controls worked through real keys and mouse presses on the headless backend.
#include <cstring>

#include "controls_fixture.h"
#include "plat/scrollbar.h"

using namespace wmtest;

namespace {

std::string textOf(plat::Window w) {
    return plat::windowText(w);
}

// The start is in the low word and the end in the high word, so a result of 0x60003 reads as {3,
// 6}. Positions above 65535 would not fit this form.
std::pair<int, int> selectionOf(plat::Window w) {
    auto r = static_cast<std::uint32_t>(plat::sendMessage(w, plat::EditMsg::GetSel, 0, 0));
    return {static_cast<int>(r & 0xFFFF), static_cast<int>(r >> 16)};
}

using Notes = std::vector<std::pair<int, int>>;

class Edits : public Controls {
protected:
    // The rectangle's right and bottom are used as width and height. The edit takes the focus, so
    // later keys go to the newest edit, and the journal is emptied so that a test begins with no
    // notes from the setup.
    plat::Window edit(std::uint32_t style = plat::EditStyle::AutoHScroll,
                      plat::Rect r = plat::Rect{10, 10, 200, 22}, const std::string& text = "") {
        plat::Window e = control("edit", style | plat::Style::Border, r, 5, "");
        if (!text.empty())
            plat::setWindowText(e, text);
        plat::setFocus(e);
        commands();
        return e;
    }
    void ctrl(std::uint32_t vk) {
        keyDown(plat::Key::Control);
        key(vk);
        keyUp(plat::Key::Control);
    }
    // Shift stays down over all the repeats, so they extend one selection from the same starting
    // point.
    void shifted(std::uint32_t vk, int times = 1) {
        keyDown(plat::Key::Shift);
        for (int i = 0; i < times; ++i)
            key(vk);
        keyUp(plat::Key::Shift);
    }
};

} // namespace

TEST_F(Edits, TypingPutsTextInAndTellsTheParentOfEachChange) {
    plat::Window e = edit();
    type("Hi");
    EXPECT_EQ(textOf(e), "Hi");
    // Each character sends Update and then Change, so two characters give four notes in this
    // order.
    EXPECT_EQ(commands(), (Notes{{5, plat::EditNote::Update},
                                 {5, plat::EditNote::Change},
                                 {5, plat::EditNote::Update},
                                 {5, plat::EditNote::Change}}));
    EXPECT_EQ(plat::sendMessage(e, plat::EditMsg::GetModify, 0, 0), 1);
    key(plat::Key::Back);
    EXPECT_EQ(textOf(e), "H");
    EXPECT_EQ(selectionOf(e), (std::pair<int, int>{1, 1}));
}

TEST_F(Edits, TextSetByTheProgramIsReportedAtOnce) {
    static std::vector<std::string> seen;
    seen.clear();
    // The hook only looks on and returns false. It reads the text while Change is being delivered,
    // which proves that the new text is already in place when the parent hears of it.
    override_() = [](plat::Window, std::uint32_t m, plat::WParam wp, plat::LParam l,
                     plat::LResult&) {
        if (m == plat::Msg::Command && (wp >> 16) == plat::EditNote::Change)
            seen.push_back(plat::windowText(reinterpret_cast<plat::Window>(l)));
        return false;
    };
    plat::Window e = edit();
    type("x");
    plat::setWindowText(e, "250");
    EXPECT_EQ(seen, (std::vector<std::string>{"x", "250"}));
    // Typing x had set the modified flag. Text set by the program clears it and puts the caret
    // back at the start, although the parent is told of the change all the same.
    EXPECT_EQ(plat::sendMessage(e, plat::EditMsg::GetModify, 0, 0), 0);
    EXPECT_EQ(selectionOf(e), (std::pair<int, int>{0, 0}));
    override_() = nullptr;
}

TEST_F(Edits, ShiftSelectsAndTypingReplacesTheSelection) {
    plat::Window e = edit(plat::EditStyle::AutoHScroll, plat::Rect{10, 10, 200, 22}, "casino");
    // Setting the text leaves the caret at 0, so End is needed before selecting backwards. Three
    // steps left from 6 select 3 to 6, the letters "ino", which the first typed letter replaces.
    key(plat::Key::End);
    shifted(plat::Key::Left, 3);
    EXPECT_EQ(selectionOf(e), (std::pair<int, int>{3, 6}));
    type("tle");
    EXPECT_EQ(textOf(e), "castle");
    key(plat::Key::Home);
    key(plat::Key::Delete);
    EXPECT_EQ(textOf(e), "astle");
    shifted(plat::Key::End);
    key(plat::Key::Left); // collapses to the start of the selection
    EXPECT_EQ(selectionOf(e), (std::pair<int, int>{0, 0}));
    // Ctrl+Right goes a word at a time.
    plat::setWindowText(e, "one two three");
    ctrl(plat::Key::Right);
    // The caret stops at the start of the next word: "one " is four characters long, so it lands
    // on the t of "two".
    EXPECT_EQ(selectionOf(e), (std::pair<int, int>{4, 4}));
}

TEST_F(Edits, CutCopyAndPasteGoThroughTheClipboard) {
    plat::Window e = edit(plat::EditStyle::AutoHScroll, plat::Rect{10, 10, 200, 22}, "jackpot");
    plat::sendMessage(e, plat::EditMsg::SetSel, 0, 4);
    ctrl('C');
    EXPECT_EQ(backend.clipboardText(), "jack");
    EXPECT_EQ(textOf(e), "jackpot");
    // Copying keeps the selection, so the same four letters can be cut without selecting them
    // again.
    ctrl('X');
    EXPECT_EQ(textOf(e), "pot");
    key(plat::Key::End);
    ctrl('V');
    EXPECT_EQ(textOf(e), "potjack");
    // A single-line edit takes only the first line of what is pasted.
    backend.setClipboardText("7\r\n8");
    plat::sendMessage(e, plat::Msg::Paste, 0, 0);
    EXPECT_EQ(textOf(e), "potjack7");
    plat::sendMessage(e, plat::EditMsg::SetSel, 0, 3);
    // Clear removes the selected "pot" without needing the clipboard, leaving "jack7".
    plat::sendMessage(e, plat::Msg::Clear, 0, 0);
    EXPECT_EQ(textOf(e), "jack7");
}

TEST_F(Edits, APasswordShowsStarsAndNeverLeavesTheEdit) {
    plat::Window e = edit(plat::EditStyle::AutoHScroll | plat::EditStyle::Password);
    type("secret");
    EXPECT_EQ(textOf(e), "secret");
    // A known text is put on the clipboard first, so that a copy or cut that did write to it would
    // show. The cut must not delete the selection either.
    backend.setClipboardText("before");
    // An end of -1 stands for the end of the text, so this selects all of it.
    plat::sendMessage(e, plat::EditMsg::SetSel, 0, -1);
    ctrl('C');
    ctrl('X');
    EXPECT_EQ(backend.clipboardText(), "before");
    EXPECT_EQ(textOf(e), "secret");
}

TEST_F(Edits, StylesFilterWhatIsTyped) {
    struct Case {
        std::uint32_t style;
        std::string typed;
        std::string expected;
        bool beeps;
    };
    const Case cases[] = {
        {plat::EditStyle::Number, "12ab3", "123", true},
        {plat::EditStyle::UpperCase, "Bet Max", "BET MAX", false},
        {plat::EditStyle::LowerCase, "Bet Max", "bet max", false},
        {plat::EditStyle::ReadOnly, "abc", "", false},
    };
    for (const Case& c : cases) {
        // The backend's list of beeps grows over the whole test, so each case compares it with its
        // length at the start.
        std::size_t beeps = backend.beeps().size();
        plat::Window e = edit(plat::EditStyle::AutoHScroll | c.style);
        type(c.typed);
        EXPECT_EQ(textOf(e), c.expected) << c.style;
        EXPECT_EQ(backend.beeps().size() > beeps, c.beeps) << c.style;
        plat::destroyWindow(e);
    }
}

TEST_F(Edits, TheLimitStopsTypingAndSaysSo) {
    plat::Window e = edit();
    plat::sendMessage(e, plat::EditMsg::LimitText, 3, 0);
    type("1234");
    EXPECT_EQ(textOf(e), "123");
    Notes notes = commands();
    ASSERT_FALSE(notes.empty());
    // The refused fourth character sends MaxText instead of an Update and Change pair, so that
    // note is the last one.
    EXPECT_EQ(notes.back(), (std::pair<int, int>{5, plat::EditNote::MaxText}));
    // A replacement within the limit still works.
    plat::sendMessage(e, plat::EditMsg::SetSel, 1, 2);
    type("9");
    // The text is already at the limit of 3, but replacing the selected 2 frees the room that the
    // 9 takes.
    EXPECT_EQ(textOf(e), "193");
}

TEST_F(Edits, AnEditThatDoesNotScrollTakesOnlyWhatFits) {
    plat::Window e = edit(0, plat::Rect{10, 10, 40, 22});
    type("wwwwwwwwwwwwwwwwwwww");
    std::string kept = textOf(e);
    EXPECT_FALSE(kept.empty());
    // The exact number kept depends on the font, so only the bounds are checked: something fits in
    // 40 pixels, but not all twenty letters.
    EXPECT_LT(kept.size(), 20u);
    // With sideways scrolling it takes everything.
    plat::Window s = edit(plat::EditStyle::AutoHScroll, plat::Rect{10, 40, 40, 22});
    type("wwwwwwwwwwwwwwwwwwww");
    EXPECT_EQ(textOf(s).size(), 20u);
}

TEST_F(Edits, TheMouseMovesTheCaretAndSelects) {
    plat::Window e =
        edit(plat::EditStyle::AutoHScroll, plat::Rect{10, 10, 200, 22}, "spin the reels");
    click(e, plat::Point{2, 10});
    EXPECT_EQ(selectionOf(e), (std::pair<int, int>{0, 0}));
    // A drag to the far right selects everything.
    backend.advance(plat::doubleClickTime + 1);
    // The release is beyond the text, and the selection still ends at its last position, 14, the
    // length of "spin the reels".
    backend.injectButton(e, plat::MouseButton::Left, true, plat::Point{2, 10});
    backend.injectMove(e, plat::Point{190, 10});
    backend.injectButton(e, plat::MouseButton::Left, false, plat::Point{190, 10});
    pump();
    EXPECT_EQ(selectionOf(e), (std::pair<int, int>{0, 14}));
    EXPECT_EQ(plat::captureWindow(), nullptr);
    // A double click takes a word.
    backend.advance(plat::doubleClickTime + 1);
    int mid = 0;
    {
        // The middle of "the": somewhere right of "spin ".
        plat::Dc dc = plat::getDc(e);
        int w = 0, h = 0;
        // The width of "spin t" leads to the right edge of the t. With the 2 added for the left
        // margin, the click falls inside "the", which covers positions 5 to 8.
        plat::textExtent(dc, "spin t", 6, w, h);
        plat::releaseDc(e, dc);
        mid = 2 + w;
    }
    click(e, plat::Point{mid, 10});
    // No time passes between the two clicks, so the second is a double click. It takes the word
    // without the space after it.
    click(e, plat::Point{mid, 10});
    EXPECT_EQ(selectionOf(e), (std::pair<int, int>{5, 8}));
}

TEST_F(Edits, MultiLineTextIsCountedInLines) {
    using namespace plat;
    Window e = edit(EditStyle::MultiLine | EditStyle::AutoHScroll | EditStyle::AutoVScroll,
                    Rect{10, 10, 200, 80}, "one\r\n\r\nthree\r\nfour");
    EXPECT_EQ(sendMessage(e, EditMsg::GetLineCount, 0, 0), 4);
    EXPECT_EQ(sendMessage(e, EditMsg::LineIndex, 2, 0), 7);
    // The length is asked for by character position and not by line number: position 7 lies in
    // "three", and position 5 in the empty line.
    EXPECT_EQ(sendMessage(e, EditMsg::LineLength, 7, 0), 5);
    EXPECT_EQ(sendMessage(e, EditMsg::LineLength, 5, 0), 0);
    EXPECT_EQ(sendMessage(e, EditMsg::LineFromChar, 13, 0), 2); // the line break ends line 2
    EXPECT_EQ(sendMessage(e, EditMsg::LineFromChar, 14, 0), 3);
    char buffer[16] = {};
    std::uint16_t size = sizeof buffer;
    // The first two bytes of the buffer tell the edit how much it may write, and the text then
    // overwrites them. The string below is built from the returned count of 5, so no terminator is
    // relied on.
    std::memcpy(buffer, &size, sizeof size);
    EXPECT_EQ(sendMessage(e, EditMsg::GetLine, 2, reinterpret_cast<LParam>(buffer)), 5);
    EXPECT_EQ(std::string(buffer, 5), "three");
    // Return breaks the line; Up and Down move between lines.
    sendMessage(e, EditMsg::SetSel, 3, 3);
    key(Key::Return);
    EXPECT_EQ(textOf(e), "one\r\n\r\n\r\nthree\r\nfour");
    key(Key::Down);
    key(Key::Down);
    EXPECT_EQ(sendMessage(e, EditMsg::LineFromChar, static_cast<WParam>(-1), 0), 3);
    key(Key::Back); // a line break goes as one
    // The caret was at the start of "three", so Back removes both characters of the break before
    // it and undoes the Return.
    EXPECT_EQ(textOf(e), "one\r\n\r\nthree\r\nfour");
}

TEST_F(Edits, MultiLineTextWrapsAtWordsInANarrowEdit) {
    using namespace plat;
    Window e = edit(EditStyle::MultiLine, Rect{10, 10, 70, 120},
                    "pay the winners every time the reels stop");
    LResult lines = sendMessage(e, EditMsg::GetLineCount, 0, 0);
    EXPECT_GT(lines, 2);
    // Every shown line but the last ends with the space it was broken after.
    for (LResult i = 0; i + 1 < lines; ++i) {
        LResult start = sendMessage(e, EditMsg::LineIndex, static_cast<WParam>(i), 0);
        LResult length = sendMessage(e, EditMsg::LineLength, static_cast<WParam>(start), 0);
        // The index below is start + length - 1, so a length of 0 has to stop the test before it
        // points at the character before the line.
        ASSERT_GT(length, 0);
        EXPECT_EQ(textOf(e)[static_cast<std::size_t>(start + length - 1)], ' ') << i;
    }
}

TEST_F(Edits, AMultiLineEditsOwnBarFollowsItsLines) {
    using namespace plat;
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    Window e = edit(EditStyle::MultiLine | EditStyle::AutoVScroll | Style::VScroll,
                    Rect{10, 10, 200, 80}, text);
    // The mask says which fields are to be filled in, so it has to be set before the structure is
    // passed.
    ScrollInfo info{ScrollMask::All};
    ASSERT_TRUE(scrollInfo(e, ScrollBarKind::Vert, info));
    // The range counts from 0: 31 lines give positions 0 to 30.
    EXPECT_EQ(info.max, 30); // thirty lines and the empty one after the last break
    EXPECT_EQ(info.pos, 0);
    key(Key::End);
    sendMessage(e, EditMsg::SetSel, static_cast<WParam>(textOf(e).size()), -1);
    // The caret is put at the end of the text first, and this brings it into view, moving the edit
    // and its bar together.
    sendMessage(e, EditMsg::ScrollCaret, 0, 0);
    ASSERT_TRUE(scrollInfo(e, ScrollBarKind::Vert, info));
    EXPECT_EQ(info.pos, sendMessage(e, EditMsg::GetFirstVisibleLine, 0, 0));
    EXPECT_GT(info.pos, 20);
    sendMessage(e, Msg::VScroll, ScrollCode::PageUp, 0);
    ASSERT_TRUE(scrollInfo(e, ScrollBarKind::Vert, info));
    // After a page up sent as the bar would send it, the bar's position and the first visible line
    // must still agree.
    EXPECT_EQ(info.pos, sendMessage(e, EditMsg::GetFirstVisibleLine, 0, 0));
}
