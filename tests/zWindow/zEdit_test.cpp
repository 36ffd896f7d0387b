// The edit wrapper over the platform's edit control: lines, selection, text changes and the
// notifications its parent hears.
#include "plat/controls.h"
#include "WindowFixture.h"
#include "zEdit.h"

namespace {

// Each test gets its own visible parent. The edits are made as its children, and their
// notifications are read back from its record.
class Edit : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        parent = new Probe(nullptr, plat::Style::Visible, 0, zRect(0, 0, 300, 200));
    }
    // Makes the multi-line edit with id 8 that most of the tests share. The notification test
    // expects this id in its lines.
    zEdit* multiLine(const char* text) {
        return new zEdit(parent, zRect(10, 10, 200, 100), 8, true, zString(text), false, true,
                         false, true, true, true, true, false, false, zEdit::ALIGN_LEFT,
                         zEdit::CASE_ANY, false);
    }
    // Returns the command lines recorded so far and then empties the whole record, other lines
    // included. Each call therefore covers only what happened since the one before.
    std::vector<std::string> commands() {
        std::vector<std::string> out;
        for (const std::string& line : parent->record) {
            if (line.rfind("command", 0) == 0)
                out.push_back(line);
        }
        parent->record.clear();
        return out;
    }
    Probe* parent = nullptr;
};

} // namespace

TEST_F(Edit, LinesAreReadOneByOne) {
    zEdit* e = multiLine("first\r\n\r\nthird line\r\nlast");
    EXPECT_EQ(e->getLines(), 4);
    EXPECT_EQ(e->getLine(0), zString("first"));
    EXPECT_EQ(e->getLine(1), zString(""));
    EXPECT_EQ(e->getLine(2), zString("third line"));
    EXPECT_EQ(e->getLine(3), zString("last"));
    EXPECT_EQ(e->getCharNo(2), 9);
    EXPECT_EQ(e->getLineNumber(10), 2);
    // The argument is a character position, not a line number. Position 9 lies in "third line",
    // which has 10 characters.
    EXPECT_EQ(e->getLineLength(9), 10);
}

TEST_F(Edit, CreatingFlagsBecomeTheStyle) {
    auto* e =
        new zEdit(parent, zRect(10, 10, 100, 30), 9, true, zString("42"), true, true, true, false,
                  true, false, false, true, true, zEdit::ALIGN_RIGHT, zEdit::CASE_NUMBER, true);
    using namespace plat;
    const std::uint32_t expected = Style::HScroll | EditStyle::AutoHScroll | Style::VScroll |
                                   Style::Border | EditStyle::NoHideSel | EditStyle::ReadOnly |
                                   EditStyle::Right | EditStyle::Number | EditStyle::Password;
    // The mask drops the top eight bits, and Visible is taken out as well. The remaining style
    // must match exactly, so an unexpected flag fails too.
    EXPECT_EQ(windowStyle(nativeOf(e)) & 0xFFFFFFu & ~Style::Visible, expected);
    EXPECT_EQ(e->getText(), zString("42"));
    e->setReadOnly(false);
    EXPECT_FALSE(windowStyle(nativeOf(e)) & EditStyle::ReadOnly);
    // The handle form wraps an edit and nothing else.
    auto* again =
        new zEdit(parent, zRect(10, 40, 100, 60), 10, true, zString(), false, true, false, false,
                  true, false, false, false, false, zEdit::ALIGN_LEFT, zEdit::CASE_ANY, false);
    // The handle is taken before the wrapper is deleted. The native edit outlives its wrapper and
    // can then be wrapped again by handle.
    plat::Window native = nativeOf(again);
    delete again;
    zEdit wrapped(reinterpret_cast<SYSTEM_INFO_STRUCT*>(native));
    EXPECT_EQ(wrapped.getId(), 10);
}

TEST_F(Edit, SelectionReplacementAndTheModifiedFlag) {
    zEdit* e = multiLine("lucky seven");
    // The end position is exclusive, so 6 to 11 selects "seven", the last five of the eleven
    // characters.
    e->setEditSelection(6, 11);
    int start = -1, end = -1;
    e->getEditSelection(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 11);
    EXPECT_FALSE(e->isModified());
    e->replaceSelection(zString("eight"));
    EXPECT_EQ(e->getText(), zString("lucky eight"));
    EXPECT_TRUE(e->isModified());
    e->modified(false);
    EXPECT_FALSE(e->isModified());
    // Cuts "lucky " with its space, which leaves "eight". Pasting at position 5, the end of the
    // text, gives "eightlucky ".
    e->setEditSelection(0, 6);
    e->cut();
    EXPECT_EQ(e->getText(), zString("eight"));
    e->setEditSelection(5, 5);
    e->paste();
    EXPECT_EQ(e->getText(), zString("eightlucky "));
    // The text already has 11 characters. A limit of 6 does not shorten it, but it keeps new
    // characters out.
    e->setTextLimit(6);
    e->setEditSelection(0, 0);
    e->replaceSelection(zString("xy"));
    EXPECT_EQ(e->getText(), zString("eightlucky ")); // over the limit: nothing fits
}

TEST_F(Edit, ChangesReachTheParentAsLibraryCodes) {
    zEdit* e = multiLine("");
    // Creating the edit may already have notified the parent, so those lines are thrown away
    // before the first change.
    commands();
    e->setText(zString("100"));
    // One setText gives two notifications, and their order is part of the check: 517 comes before
    // 512.
    EXPECT_EQ(commands(), (std::vector<std::string>{"command 8 517", "command 8 512"}));
    e->focus();
    EXPECT_EQ(commands(), (std::vector<std::string>{"command 8 519"}));
    // A code the edit class does not know is dropped.
    send(parent, plat::Msg::Command, 8 | (0x0700 << 16),
         reinterpret_cast<plat::LParam>(nativeOf(e)));
    EXPECT_TRUE(commands().empty());
}

TEST_F(Edit, ScrollingMovesTheFirstVisibleLine) {
    std::string text;
    // Each of the 30 lines ends with a break, so line i starts with its own number and an empty
    // line follows the last.
    for (int i = 0; i < 30; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    zEdit* e = multiLine(text.c_str());
    plat::Window h = nativeOf(e);
    EXPECT_EQ(plat::sendMessage(h, plat::EditMsg::GetFirstVisibleLine, 0, 0), 0);
    e->scroll(5, 0);
    EXPECT_EQ(plat::sendMessage(h, plat::EditMsg::GetFirstVisibleLine, 0, 0), 5);
    e->setEditSelection(e->getCharNo(29), e->getCharNo(29));
    e->gotoCaret();
    // The exact first line depends on how many lines fit into the box, so the check only asks that
    // the view has moved close to the caret.
    EXPECT_GT(plat::sendMessage(h, plat::EditMsg::GetFirstVisibleLine, 0, 0), 20);
}
