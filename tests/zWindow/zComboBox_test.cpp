// The combo box wrapper over the platform's combo box.
#include "plat/controls.h"
#include "WindowFixture.h"
#include "zComboBox.h"

namespace {

// The fixture gives each test a fresh visible parent, created after the base SetUp has run. The
// boxes are its children, and what they notify is read back from the parent's record.
class ComboBox : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        parent = new Probe(nullptr, plat::Style::Visible, 0, zRect(0, 0, 300, 200));
    }
    // Fixes the control id at 12, which the notification test relies on when it packs its messages
    // and spells the expected lines. The box kind, the draw mode and the strings flag are left to
    // the caller.
    zComboBox* make(zComboBox::DROPMODE mode, zListBox::DRAWMODE draw = zListBox::DRAW_NORMAL,
                    bool strings = false) {
        return new zComboBox(parent, zRect(10, 10, 150, 110), 12, zString(), true, false, true,
                             true, true, mode, draw, strings, false);
    }
    Probe* parent = nullptr;
};

} // namespace

TEST_F(ComboBox, TheDrawModeAndTheStringsFlagAreHonoured) {
    struct Case {
        zListBox::DRAWMODE draw;
        bool strings;
        std::uint32_t expected;
    };
    using plat::ComboStyle::HasStrings;
    using plat::ComboStyle::OwnerDrawFixed;
    // The strings flag counts only together with owner drawing. With DRAW_NORMAL the expected
    // value is 0 even when strings is true.
    const Case cases[] = {
        {zListBox::DRAW_NORMAL, false, 0},
        {zListBox::DRAW_NORMAL, true, 0},
        {zListBox::DRAW_OWNERFIXED, false, OwnerDrawFixed},
        {zListBox::DRAW_OWNERFIXED, true, OwnerDrawFixed | HasStrings},
    };
    for (const Case& c : cases) {
        zComboBox* box = make(zComboBox::DROP_DOWNLIST, c.draw, c.strings);
        // Both bits are masked out and compared exactly, so a missing bit and an unwanted one both
        // fail.
        EXPECT_EQ(plat::windowStyle(nativeOf(box)) & (OwnerDrawFixed | HasStrings), c.expected)
            << c.draw << c.strings;
        EXPECT_EQ(plat::windowStyle(nativeOf(box)) & plat::ComboStyle::KindMask,
                  plat::ComboStyle::DropDownList);
        // The next round uses id 12 and the same rectangle again, so this box goes first.
        delete box;
    }
}

TEST_F(ComboBox, ItemsSelectionAndFinding) {
    zComboBox* box = make(zComboBox::DROP_DOWNLIST);
    for (const char* s : {"25 cents", "1 dollar", "5 dollars"})
        box->add(zString(s));
    // The number stored with an item is separate from its text. Here it is the amount in cents,
    // which findData searches and getItem returns.
    box->setItem(0, 25);
    box->setItem(1, 100);
    box->setItem(2, 500);
    EXPECT_EQ(box->getCount(), 3);
    EXPECT_EQ(box->getText(2), zString("5 dollars"));
    // An index past the last item gives an empty string, not an error.
    EXPECT_EQ(box->getText(9), zString());
    box->select(1);
    EXPECT_EQ(box->getSelected(), 1);
    EXPECT_EQ(box->getText(), zString("1 dollar"));
    // A start of -1 searches from the top. With false the text has to match the beginning of an
    // item, so "5" finds "5 dollars" at 2 and passes over "25 cents". With true the whole text is
    // compared, ignoring case.
    EXPECT_EQ(box->findString(zString("5"), -1, false), 2);
    EXPECT_EQ(box->findString(zString("1 DOLLAR"), -1, true), 1);
    EXPECT_EQ(box->findData(500, -1), 2);
    EXPECT_EQ(box->findData(7, -1), -1);
    // The later items move up together with their data, so index 0 now holds 100, which was stored
    // at index 1.
    box->remove(0);
    EXPECT_EQ(box->getItem(0), 100ul);
    box->clear();
    EXPECT_EQ(box->getCount(), 0);
}

TEST_F(ComboBox, AnEditableComboHasAnEditAndADropDownListHasNone) {
    zComboBox* editable = make(zComboBox::DROP_DOWN);
    SYSTEM_INFO_STRUCT* edit = editable->getEditControlPeer();
    ASSERT_NE(edit, nullptr);
    editable->setText(zString("Jackpot"));
    EXPECT_EQ(editable->getText(), zString("Jackpot"));
    // The text is also read from the inner edit window itself, to show that the combo and its edit
    // agree.
    EXPECT_EQ(plat::windowText(reinterpret_cast<plat::Window>(edit)), "Jackpot");
    editable->setEditSelection(2, 5);
    int start = 0, end = 0;
    editable->getEditSelection(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 5);
    zComboBox* list =
        new zComboBox(parent, zRect(10, 150, 150, 250), 13, zString(), true, false, false, false,
                      true, zComboBox::DROP_DOWNLIST, zListBox::DRAW_NORMAL, false, true);
    EXPECT_EQ(list->getEditControlPeer(), nullptr);
}

TEST_F(ComboBox, NotificationsBecomeLibraryCodes) {
    zComboBox* box = make(zComboBox::DROP_DOWN);
    struct Case {
        int native;
        int library;
    };
    // Native codes map to 384 through 394. 77 stands for a code the converter does not know, and
    // -1 marks that nothing may reach the parent.
    const Case cases[] = {
        {plat::ComboNote::DoubleClicked, 384}, {plat::ComboNote::CloseUp, 385},
        {plat::ComboNote::DropDown, 386},      {plat::ComboNote::EditUpdate, 387},
        {plat::ComboNote::EditChange, 388},    {plat::ComboNote::ErrSpace, 389},
        {plat::ComboNote::SelEndCancel, 390},  {plat::ComboNote::SelEndOk, 391},
        {plat::ComboNote::SelChange, 392},     {plat::ComboNote::KillFocus, 393},
        {plat::ComboNote::SetFocus, 394},      {77, -1},
    };
    for (const Case& c : cases) {
        parent->record.clear();
        // The id goes in the low word and the code in the high word. Casting to 16 unsigned bits
        // first keeps a negative code from spreading its sign over the bits above.
        send(parent, plat::Msg::Command,
             12 | static_cast<plat::WParam>(static_cast<std::uint16_t>(c.native)) << 16,
             reinterpret_cast<plat::LParam>(nativeOf(box)));
        std::vector<std::string> expected;
        if (c.library >= 0)
            expected.push_back("command 12 " + std::to_string(c.library));
        EXPECT_EQ(parent->record, expected) << c.native;
    }
}
